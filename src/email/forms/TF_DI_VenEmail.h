#pragma once

#include "email/DocumentoEmail.h"
#include "shared/forms/FormularioBase.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The document e-mail screen: an order or quote, a service order, promissory notes, a booklet or a
// graphic report goes to the client as a freshly made attachment, with a subject and a body signed
// with the company's data, through one of the sender accounts. It closes with OK after a send.
namespace pellurix {

class PainelRemetenteEmail;

class TF_DI_VenEmail : public FormularioBase {
    Q_OBJECT
public:
    // A sales document under its heading ("Carne Pedido: PED01-77"), or a report ("Relatório: " + title).
    TF_DI_VenEmail(const TIDDocVenda& documento, const QString& cabecalho, QWidget* pai = nullptr);
    TF_DI_VenEmail(RelatorioBandas relatorio, const QString& titulo, QWidget* pai = nullptr);

    // F7 and every change of format: the attachment, the subject and the body made again.
    void BtnGerarAnexoClick();
    // F8: the attachment opened by the desktop.
    void BtnVisualizarClick();
    // F9.
    void BtnEnviarClick();

    const email::DocumentoEmail& documento() const { return m_doc; }
    QString numero() const { return m_numero; }
    QString anexo() const;

    QLabel* P_Pedido = nullptr;
    QComboBox* C_TipoArquivo = nullptr;
    QPlainTextEdit* C_Destinatario = nullptr;
    PainelRemetenteEmail* remetente = nullptr;
    QPlainTextEdit* C_Anexo = nullptr;
    QLineEdit* C_Assunto = nullptr;
    QPlainTextEdit* C_MensagemEmail = nullptr;
    QComboBox* C_Enviar = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* BtnVisualizar = nullptr;
    QPushButton* BtnEnviar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // How "&Visualizar" opens a file (the desktop's program by default); tests watch it instead.
    static void definirAberturaArquivo(std::function<void(const QString& arquivo)> abrir);

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montar();
    void preparar();

    TIDDocVenda m_documento;
    QString m_cabecalho;
    std::optional<RelatorioBandas> m_relatorio;
    email::DocumentoEmail m_doc;
    QString m_numero;
    bool m_preparado = false;
};

} // namespace pellurix
