#pragma once

#include <QMainWindow>

namespace pellurix {

// The main window of the system; its menu, toolbar and timers grow around this frame.
class TF_Menu_Pellurix : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_Menu_Pellurix(QWidget* pai = nullptr);
};

} // namespace pellurix
