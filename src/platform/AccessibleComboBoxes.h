// Combo boxes that assistive tools hear by their accessible name, with their current text as the value.
#pragma once

namespace tw::platform {

// On Linux Qt gives a combo box its current text as its name, so a box named "文字コード" was
// announced as "自動判別". Installed once at start-up (later calls do nothing): every drop-down
// list that carries an accessible name is announced by that name, its current text as its value.
// Editable boxes and boxes without a name keep Qt's own announcement.
void announceComboBoxesByName();

} // namespace tw::platform
