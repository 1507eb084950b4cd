#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

// The desktop session that ends sends SIGTERM, a terminal's Ctrl+C sends SIGINT: the program then ends in
// order on its main thread. The signal handler only writes a byte to a pipe; the event loop reads it and
// calls the action given. A second signal while the first is being served ends the program at once.
namespace pellurix::plataforma {

class SinaisEncerramento : public QObject {
    Q_OBJECT
public:
    // One per program, created after the application object.
    explicit SinaisEncerramento(std::function<void()> aoPedir);
    ~SinaisEncerramento() override;
    SinaisEncerramento(const SinaisEncerramento&) = delete;
    SinaisEncerramento& operator=(const SinaisEncerramento&) = delete;

    // True once a signal asked the program to end.
    bool pedido() const;

private:
    void receber();

    std::function<void()> m_aoPedir;
    std::unique_ptr<QSocketNotifier> m_aviso;
};

} // namespace pellurix::plataforma
