#pragma once

#include "nfe/entry/NotaEntrada.h"
#include "sales/orders/gravacao/TravaGravacaoPedido.h"

#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>

// The save of the NF typed on the entry form: the document's rows (VEN_BASIC, VEN_NF, VEN_ITENS with their
// variant texts, VEN_PLANO, the receivables), the stock, the marks on the document it was made from and the
// branch's last NF number, all in one unit of work under the order-saving lock, so that two workstations
// never store one number and a failure leaves nothing of the NF. Then the choice between sending the NF-e,
// printing a simple mirror or neither.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::nfe {

class LogGravacaoNFe;

// What one attempt knows while it writes.
struct ContextoGravacaoNF {
    NotaEntrada& nota;
    LogGravacaoNFe& log;
    qint64 chave = 0; // _iChaveVenda_NFe
    int filial = 1; // iFilialEmitenteNF: the NF's rows, stock and receivables
    bool origemExiste = false; // the origin key names a stored document and the NF is no copy
    QVariant serie = {}; // the NF series (Nota_Fiscal-SerieNF), read once per attempt
    QList<qint64> origensComVinculo = {}; // orders that keep their link (a coupon's NF leaves it to the coupon)
    QString numero() const { return nota.cab.numeroNF.trimmed(); }
};

// What stops a save for the user to mend the NF (not a failure to retry): its message and title, told once
// the unit of work rolled back; the closing page is shown.
class RecusaGravacaoNF : public std::exception {
public:
    RecusaGravacaoNF(QString mensagem, QString titulo)
        : m_mensagem(std::move(mensagem))
        , m_titulo(std::move(titulo))
    {
    }
    const char* what() const noexcept override { return "gravação da NF recusada"; }
    const QString& mensagem() const { return m_mensagem; }
    const QString& titulo() const { return m_titulo; }

private:
    QString m_mensagem;
    QString m_titulo;
};

// The send-or-mirror dialog's answer.
enum class EscolhaEnvioNF { Enviar, Espelho, Nenhum };
// Shows the dialog with its message and caption (the screen family's); the mirror button only when
// `espelho`. Installed by the windows; without a screen the answer is "Nenhum".
using DialogoEnvioNF = std::function<EscolhaEnvioNF(const QString& mensagem, bool espelho, const QString& titulo)>;
void definirDialogoEnvioNF(DialogoEnvioNF dialogo);
EscolhaEnvioNF Escolhe_Envio_NF(
    const QString& mensagem, bool espelho, const QString& titulo = PoliticaFamiliaNF().tituloEscolhaEnvio);

// The lock's wait: its times, the wait notice and the question past a live holder (the program's own
// when empty; tests pass theirs).
struct OpcoesGravacaoNF {
    TemposTrava tempos;
    TravaGravacaoPedido::Aviso aviso;
    TravaGravacaoPedido::Continuar continuar;
    // Called with every row written, just before the commit (the crash tests stop there).
    std::function<void()> antesDoCommit;
};

// "GravarNF": true when the NF's rows were committed (the key in nota.chaveVendaNFe; nota.cab.numeroNF
// raised when another workstation stored the number meanwhile), false when the user gave up (at the
// discount check, at the lock or at the retry question: the items page is shown). With `ofereceEnvio` the
// dialog follows: "Enviar" sets nota.bEmitirNFe, "Espelho" runs `imprimirEspelho` with the key.
bool GravarNF(NotaEntrada& nota, bool ofereceEnvio, LogGravacaoNFe& log,
    const std::function<void(qint64 chave)>& imprimirEspelho, const OpcoesGravacaoNF& opcoes = {});

// The NF-e purpose code of VEN_NF.FINALIDADE for the wizard's purpose; "1" for none.
QString Finalidade_VenNF(const NotaEntrada& nota);

} // namespace pellurix::nfe
