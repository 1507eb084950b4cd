#pragma once

#include <QGroupBox>

class QLabel;
class QTimer;

// The NFC-e indicators of the order screen's items tab: the group "Forma de Emissão" (emission mode, the
// contingency queue line, the status light and its "Consultar Status da SEFAZ" label) and the contingency
// queue panel that takes the place of the tax panel while NFC-e wait to be sent.
//
// The status service is asked only when the operator clicks the label: the CNPJ is read here, the web
// call runs on a worker thread that touches no database connection, and its answer comes back to this
// panel's thread through a queued signal, where the light changes.
namespace pellurix {

class PainelStatusNFCe : public QGroupBox {
    Q_OBJECT
public:
    explicit PainelStatusNFCe(QWidget* pai = nullptr);
    ~PainelStatusNFCe() override;

    // The queue panel, placed by the screen where its tax panel is.
    QGroupBox* grpInfoContingencia = nullptr;
    QLabel* lblContingencia1 = nullptr;
    QLabel* lblContingencia2 = nullptr;
    QLabel* LMsgContingencia = nullptr;
    QLabel* imgSemaforo = nullptr;
    QLabel* LCarregandoSefaz = nullptr;
    QLabel* LEnvioContingencia = nullptr;
    QLabel* LPrazoContingencia = nullptr;
    QLabel* LProximaVerificacao = nullptr;

    int iStatusSefaz = 0; // 0 never asked; else StatusServicoNFCe
    // While the screen shows its tax panel the queue panel does not take its place.
    bool bPainelImpostosVisivel = false;

    void AtivaLabelContingencia();
    void tmrLabelEnvioContingenciaTimer();
    // Starts a status poll unless one is running; false when none was started.
    bool LCarregandoSefazClick();
    void Mostra_Semaforo_Sefaz();
    bool consultando() const { return m_consultando; }

signals:
    // Emitted by the worker thread; received queued in this panel's thread.
    void statusLido(int status, const QString& erro);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void aoLerStatus(int status, const QString& erro);

    QTimer* tmrContingencia = nullptr;
    QTimer* tmrLabelEnvioContingencia = nullptr;
    bool m_consultando = false;
};

} // namespace pellurix
