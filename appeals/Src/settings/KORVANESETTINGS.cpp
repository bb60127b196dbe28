/*
 * On destruction, overwrites and empties the user and SQL passwords.
 */
#include "KORVANESETTINGS.h"

#include "settings/WipeText.h"

KORVANESETTINGS::~KORVANESETTINGS() {
    QorControlAC::Internal::WipeText(UserPassword);
    QorControlAC::Internal::WipeText(SqlPassword);
}
