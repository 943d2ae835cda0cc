#pragma once
// Fields that refuse, as they are typed, the characters that would disturb a search or a
// composed statement: ! % & ' , = ? @ [ \ ] ^ and the double quotation mark.

#include "ui/qt_widgets_fwd.h"

namespace shell {

void refuseSearchCharacters(QLineEdit* field);

}  // namespace shell
