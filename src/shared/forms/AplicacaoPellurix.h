#pragma once

#include <QApplication>

namespace pellurix {

// The program's application object: its event dispatch is the one guard that keeps a failure of a
// screen's event from ending the program (Trata_Excecao_Evento: roll back, log, tell, go on).
class AplicacaoPellurix : public QApplication {
public:
    AplicacaoPellurix(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

} // namespace pellurix
