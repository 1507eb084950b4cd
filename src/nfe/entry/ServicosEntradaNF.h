#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"

#include <QString>
#include <QtGlobal>

// What the entry form calls of its other half (wizard buttons, pop-ups, the rate calculator) and of the
// emission steps (validations, save, sending, the NF manager). Those are built with their own
// subsystems; until they are, the form's calls reach ServicosIndisponiveis, which tells the user that
// the function is not available and does nothing.
namespace pellurix::nfe {

struct NotaEntrada;
class PassosEmissaoNF;
struct EnvioNF;

class ServicosEntradaNF {
public:
    virtual ~ServicosEntradaNF() = default;
    // The wizard's last step ("Concluir"): the answers reach the header and page 5 is shown.
    virtual void concluirAssistente(NotaEntrada& nota) = 0;
    // From the branch's last ten NF: "C" suggests consumption, anything else resale.
    virtual QString sugestaoConsumo(const NotaEntrada& nota) = 0;
    // The CST/CSOSN chosen for the CFOP of the wizard (CODIGO of the operation grid); empty when none.
    virtual QString codigoOperacao(const NotaEntrada& nota) = 0;
    // The recipient validation that ends "Prosseguir" (mandatory fields, city against UF, country,
    // weights, CRT, presence), with its own messages; true when the items page may be shown.
    virtual bool validarDestinatario(NotaEntrada& nota) = 0;
    // The save-item step.
    virtual bool gravarItem(NotaEntrada& nota) = 0;
    // The items' validation and the move to the closing page.
    virtual bool validarItens(NotaEntrada& nota) = 0;
    // The closing check, save and sending.
    virtual bool gravarNF(NotaEntrada& nota) = 0;
    // The NF manager; its answer text.
    virtual QString gerenciadorNF(NotaEntrada& nota) = 0;
    // The manager's operations on a stored NF: its cancellation, and its load for change ("EDITAR")
    // or as a copy ("CLONAR"); true when done.
    virtual bool cancelarNF(NotaEntrada& nota, qint64 chave) = 0;
    virtual bool editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave) = 0;
    // The emission steps (status, document, XML, signature, schema, sending, DANFE).
    virtual PassosEmissaoNF& passosEmissao() = 0;
    // What the send page shows, kept by the services that save and send; none without them.
    virtual EnvioNF* paginaEnvio() { return nullptr; }
    // The retrieval step: the operator picks an order or service order and it is loaded into the form;
    // its VEN_BASIC key, or 0 when the operator gave up. Not available until installed.
    virtual qint64 recuperarPedido(NotaEntrada& nota);
    // The other functions' steps: the fiscal-coupon retrieval and the correction letter's notice.
    virtual void recuperarCupom(NotaEntrada& nota);
    virtual void avisoCartaCorrecao();
    // The texts and rules of the screen family these services serve.
    virtual PoliticaFamiliaNF politica() const { return {}; }
    // Save and closing check: the form laid out for the next NF once one was saved and not sent.
    virtual void prepararNovaNF(NotaEntrada& nota);
};

// The form's calls before the other half and the emission steps exist.
class ServicosIndisponiveis : public ServicosEntradaNF {
public:
    void concluirAssistente(NotaEntrada& nota) override;
    // No history to read yet: consumption, the answer that asks nothing of the recipient.
    QString sugestaoConsumo(const NotaEntrada& nota) override;
    QString codigoOperacao(const NotaEntrada& nota) override;
    bool validarDestinatario(NotaEntrada& nota) override;
    bool gravarItem(NotaEntrada& nota) override;
    bool validarItens(NotaEntrada& nota) override;
    bool gravarNF(NotaEntrada& nota) override;
    QString gerenciadorNF(NotaEntrada& nota) override;
    bool cancelarNF(NotaEntrada& nota, qint64 chave) override;
    bool editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave) override;
    PassosEmissaoNF& passosEmissao() override;

    static QString mensagem();
    // Tells the user that the function is not available yet.
    static void avisar();
};

} // namespace pellurix::nfe
