/*
 * Makes, shows and frees dialogs by class name, from the table the program hands in. open() looks
 * up the class, lets ensure() reuse or create the instance, prepares it and runs it modally, then
 * releases it when its lifetime is PerUse. The map instances_ owns the dialogs, so a reference
 * from ensure() must not be used after release() of that name.
 */
#include "shell/windows/module_windows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace shell {

const WindowClass* findWindowClass(std::span<const WindowClass> classes, QStringView name)
{
    for (const WindowClass& c : classes)
        if (name == QStringView(c.name))
            return &c;
    return nullptr;
}

// ---- PlaceholderWindow -----------------------------------------------------------------

PlaceholderWindow::PlaceholderWindow(const QString& className, const QString& caption, QWidget* parent)
    : QDialog(parent), label_(new QLabel(this))
{
    setObjectName(className);
    // An empty caption falls back to the class name, so the title and the label are not blank.
    setWindowTitle(caption.isEmpty() ? className : caption);
    label_->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("退出(Esc)"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(420, 220);
}

QString PlaceholderWindow::text() const
{
    // Empty until the first show, since showEvent fills the label.
    return label_->text();
}

void PlaceholderWindow::showEvent(QShowEvent* event)
{
    // The caption may have been set by the opener after the window was made.
    label_->setText(windowTitle());
    QDialog::showEvent(event);
}

// ---- ModuleWindows ---------------------------------------------------------------------

ModuleWindows::ModuleWindows(db::TF_DataModule& dm, common::RunState& state, std::span<const WindowClass> classes)
    : dm_(dm), state_(state), classes_(classes)
{
}

ModuleWindows::~ModuleWindows() = default;

QDialog* ModuleWindows::instance(QStringView name) const
{
    const auto it = instances_.find(name.toString());
    return it == instances_.end() ? nullptr : it->second.get();
}

QDialog& ModuleWindows::ensure(QStringView name)
{
    if (QDialog* existing = instance(name))
        return *existing;
    const WindowClass* cls = findWindowClass(classes_, name);
    if (!cls)
        throw std::logic_error("unknown window class " + name.toString().toStdString());
    std::unique_ptr<QDialog> window;
    // The map gets its entry only after creation: an exception from the factory leaves no instance
    // behind, and the next call tries again.
    if (cls->create)
        window = cls->create(WindowContext{dm_, state_, *this, main_, parent_});
    else
        window = std::make_unique<PlaceholderWindow>(QString::fromUtf16(cls->name),
                                                     QString::fromUtf16(cls->caption), parent_);
    window->setObjectName(QString::fromUtf16(cls->name));
    // Moving the unique_ptr does not move the dialog, so this reference stays valid after the next
    // line.
    QDialog& ref = *window;
    instances_[name.toString()] = std::move(window);
    return ref;
}

int ModuleWindows::open(QStringView name, const Options& options, const Prepare& prepare)
{
    const WindowClass* cls = findWindowClass(classes_, name);
    if (!cls)
        throw std::logic_error("unknown window class " + name.toString().toStdString());
    QDialog& window = ensure(name);
    if (!options.caption.isEmpty())
        window.setWindowTitle(options.caption);
    // Runs after the caption is set, so the opener's function sees it and may replace it.
    if (prepare)
        prepare(window);
    // The opener's choice wins: PerUse given for a Kept class frees even an instance left from
    // earlier openings.
    const Lifetime lifetime = options.lifetime.value_or(cls->lifetime);
    int result = QDialog::Rejected;
    try {
        result = runner_ ? runner_(window) : window.exec();
    } catch (...) {
        // A per-use window is freed on an exception as well, before the exception goes on to the
        // caller.
        if (lifetime == Lifetime::PerUse)
            release(name);
        throw;
    }
    if (lifetime == Lifetime::PerUse)
        release(name);
    return result;
}

void ModuleWindows::release(QStringView name)
{
    instances_.erase(name.toString());
}

}  // namespace shell
