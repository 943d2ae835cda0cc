#pragma once
// The rows a data band prints: field names and rows of text. The engine knows no database;
// callers adapt whatever holds their rows.

#include <QString>
#include <QStringList>
#include <vector>

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int fieldIndex(const QString& field) const = 0;   // -1 when there is none
    virtual QString text(int row, int field) const = 0;
};

// Rows held in memory.
class TableRows : public RowSource {
public:
    TableRows() = default;
    TableRows(QStringList fields, std::vector<QStringList> rows) : fields_(std::move(fields)), rows_(std::move(rows)) {}

    void addRow(QStringList row) { rows_.push_back(std::move(row)); }

    int rowCount() const override { return int(rows_.size()); }
    int fieldIndex(const QString& field) const override
    {
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString text(int row, int field) const override
    {
        const QStringList& r = rows_[size_t(row)];
        return field < r.size() ? r[field] : QString();
    }

private:
    QStringList fields_;
    std::vector<QStringList> rows_;
};

}  // namespace report
