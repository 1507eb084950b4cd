// Must not compile: a core source reaching a widget through the full spelling of its header.
#include <QtWidgets/QWidget>
