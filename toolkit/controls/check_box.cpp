/*
 * Only hands the parent on; QCheckBox does the drawing and toggling.
 */
#include "check_box.h"

namespace kirilon {

TCheckBox::TCheckBox(QWidget *parent) : QCheckBox(parent) {}

} // namespace kirilon
