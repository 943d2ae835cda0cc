/*
 * Gives a line edit a validator, owned by that field, that refuses the excluded characters during
 * typing.
 */
#include "shell/windows/typed_characters.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace shell {

void refuseSearchCharacters(QLineEdit* field)
{
    static const QRegularExpression allowed(QStringLiteral(R"re([^!%&',=?@\[\\\]^"]*)re"));
    field->setValidator(new QRegularExpressionValidator(allowed, field));
}

}  // namespace shell
