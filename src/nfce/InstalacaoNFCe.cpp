/*
 * Connects NFC-e emission and reprinting to the callbacks through which orders, print dispatch and
 * consultation reach them. Every emission entry ends in Emite_NFCe_Pedido, which lends a host to
 * the shared flow, sends a pending contingency note again or issues a new one, checks the
 * authorised XML and judges the outcome by the note's status. The printing entries build a
 * component of their own for each call and leave the shared flow alone. Instala_Emissao_NFCe only
 * registers the callbacks, so it has to run before they are used.
 */
#include "nfce/InstalacaoNFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/ImprimeNFCe.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"

namespace pellurix {

namespace {

// A host that shows the progress as lines of the caller's memo, with the attempt counter and interrupt flag
// the retry loop needs.
class HostAndamento : public HostEmissaoNFCe {
public:
    // Keeps a reference to the caller's list, not a copy: lines show up there at once, and the
    // list must outlive the host.
    explicit HostAndamento(QStringList& linhas)
        : m_linhas(linhas)
    {
    }
    void acrescentarLog(const QString& linha) override { m_linhas << linha; }
    bool temInterrupcao() const override { return true; }
    bool interrompido() const override { return m_interrompido; }
    void definirInterrompido(bool marcado) override { m_interrompido = marcado; }
    bool temContador() const override { return true; }
    QString contador() const override { return m_contador; }
    void definirContador(const QString& texto) override { m_contador = texto; }

private:
    QStringList& m_linhas;
    bool m_interrompido = false;
    // Starts as the text "0" for each emission, because a new host is made every time.
    QString m_contador = QStringLiteral("0");
};

// Prints the DANFC-e of a stored NFC document again (once), previewed or on the workstation's NFC-e printer.
bool reimprimir(int chaveNFCe, bool visualizar)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT N.CHAVE_NFE, B.FILIAL, N.STATUS_NF FROM VEN_BASIC B JOIN VEN_NF N "
                                        "ON N.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.CHAVE_TABELA = ?"),
            { chaveNFCe });
    if (!q.next())
        return false;
    const QString filial = q.value(1).toString().trimmed();
    const QString xml = Carrega_XML_NFCe(q.value(0).toString().trimmed(),
        Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, filial.toInt()),
        q.value(2).toString().trimmed() == QStringLiteral("100"));
    // A component of its own, configured from the branch stored with the document and not from the
    // logged one.
    auto componente = std::make_unique<TDfxNFe>();
    componente->InicializarNFe();
    const QString cnpj = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), filial);
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente, cnpj);
    TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
        QStringLiteral("NFCE"), cnpj, false, filial);
    // A preview passes no printer name; a direct print passes the workstation's.
    return TConfigNFE_DFX::ImprimirDANFeDFX(
        componente, xml, visualizar ? QString() : impressorasEmUso().sImpressoraNFCe, 1, visualizar);
}

// The note was issued: authorised, or stored as an offline-contingency note to be sent later. The status the
// flow's last check read of this note, right before, is not asked for again.
bool notaEmitida(int chaveNFCe, const std::optional<QString>& statusLido)
{
    // Zero means that no note was reached, so there is no status to look up.
    if (chaveNFCe <= 0)
        return false;
    // An optional that holds a value is trusted even when the text is empty, and the table is read
    // only when it holds none. A status read as "100" thus gives true without a query, and "205"
    // gives false.
    const QString status = statusLido
        ? *statusLido
        : Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveNFCe })
              .toString()
              .trimmed();
    return status == QLatin1String("100") || status == QLatin1String("-50");
}

// Gives 0 for an empty order number, for an order with no contingency note and for a key that is
// not a number. Emite_NFCe_Pedido takes 0 as the sign to issue a new note.
int contingenciaPendente(const QString& numeroPedido)
{
    QString pendente = QStringLiteral("0");
    if (!numeroPedido.isEmpty() && Existe_NFCe_Contingencia(numeroPedido))
        Chave_NFCe_Contingencia_Pendente(numeroPedido, pendente);
    return pendente.toInt();
}

// For callers that hold the order's key: the contingency lookup goes by the order's number, so
// this is fetched first.
int contingenciaPendentePedido(int chavePedido)
{
    return contingenciaPendente(Consulta_Valor_SQL(
        QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chavePedido })
                                    .toString()
                                    .trimmed());
}

} // namespace

bool Emite_NFCe_Pedido(int chavePedido, int filial, int chaveContingenciaPendente, QStringList& andamento)
{
    // One emission at a time per workstation: the windows keep answering while the tax authority is asked.
    static bool emitindo = false;
    // Refused before the guard below exists, so this early return cannot clear the flag of the
    // emission still running.
    if (emitindo) {
        ExibeMsg(QStringLiteral("Uma NFC-e já está sendo emitida nesta estação; aguarde o fim dela."),
            QStringLiteral("NFC-e"), MsgAviso);
        return false;
    }
    emitindo = true;
    // Used as a scope guard: the deleter frees no memory, it puts the flag back to false on every
    // way out, exceptions included. Without it one failed emission would block the next ones until
    // the program restarts.
    const std::unique_ptr<bool, void (*)(bool*)> fim(&emitindo, [](bool* b) { *b = false; });
    FluxoNFCe& fluxo = F_NFC000_FluxoNFCe();
    HostAndamento host(andamento);
    // Declared after the host and so destroyed before it: the loan ends while the host still
    // exists. The guard above goes last, which keeps a second emission out until the flow has been
    // given back.
    const FluxoNFCe::Emprestimo emprestimo(fluxo, host);
    fluxo.definirChavePedido(chavePedido);
    int chaveNFCe = 0;
    std::optional<QString> statusLido;
    try {
        // Both conditions are needed: a pending key of 812 is sent again only when a contingency
        // service is installed; without one, the order goes through a normal emission.
        if (chaveContingenciaPendente > 0 && contingenciaNFCe()) {
            fluxo.definirChaveNFCe(chaveContingenciaPendente);
            contingenciaNFCe()->reemitirContingenciaRejeitada(fluxo, filial);
            // Read back from the flow after the call rather than taken from the argument.
            chaveNFCe = fluxo.chaveNFCe();
        } else {
            fluxo.Emitir_NFCe(filial);
            chaveNFCe = fluxo.UltimaChaveNFCe;
        }
        // The order matters: the check reads the status, the status is then fetched for this note,
        // and only after that is the component released.
        fluxo.Verifica_XML_Autorizado();
        statusLido = fluxo.statusLidoNaVerificacao(chaveNFCe);
        fluxo.liberarComponente();
    } catch (const Erro& e) {
        // Still zero when the emission itself threw before handing over a key; the flow's last key
        // then lets the outcome be judged. An error in the later check finds the key already set.
        if (chaveNFCe == 0)
            chaveNFCe = fluxo.UltimaChaveNFCe;
        // Repeated here because the exception skipped the release above. An exception of another
        // type passes this handler by.
        fluxo.liberarComponente();
        if (!e.mensagem().isEmpty())
            throw;
        // already shown to the user
    }
    // After an error already shown, the status was usually not fetched, so the table decides: a
    // note stored as "100" or "-50" still counts as issued.
    return notaEmitida(chaveNFCe, statusLido);
}

void Instala_Emissao_NFCe()
{
    // Conclusion of an order: the branch is passed as 0 and the progress lines go to a local list
    // that is dropped afterwards.
    definirSaidaNFCePedido({ [](int chave, int pendente) {
                                QStringList andamento;
                                return Emite_NFCe_Pedido(chave, 0, pendente, andamento);
                            },
        reimprimir });

    // Prints an XML given as text, using the logged branch's configuration; a blank printer name
    // turns the print into a preview. The second service receives only the order's key, so it
    // looks up the pending contingency note itself before emitting.
    definirServicosNFCe({ [](const QString& xml, const QString& impressora) {
                             auto componente = std::make_unique<TDfxNFe>();
                             componente->InicializarNFe();
                             const QString filial = QString::number(sessao().iCodigoFilial);
                             const QString cnpj = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"));
                             TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente, cnpj);
                             TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, nullptr, QStringLiteral("Normal"),
                                 QStringLiteral("WINCRYPT"), QStringLiteral("NFCE"), cnpj, false, filial);
                             TConfigNFE_DFX::ImprimirDANFeDFX(componente, xml, impressora, 1, impressora.isEmpty());
                         },
        [](int chavePedido, QStringList& andamento) {
            Emite_NFCe_Pedido(chavePedido, 0, contingenciaPendentePedido(chavePedido), andamento);
        } });

    // The consultation supplies the branch and the contingency key itself, having a separate
    // callback to find the latter. The emission's true or false is not passed on; what the caller
    // gets back is the progress list.
    AcoesFiscaisConsulta& consulta = acoesFiscaisConsulta();
    consulta.nfceContingenciaPendente = [](const QString& numeroPedido) { return contingenciaPendente(numeroPedido); };
    consulta.emitirNFCe = [](int chavePedido, int filial, int chaveContingencia, QStringList& andamento) {
        Emite_NFCe_Pedido(chavePedido, filial, chaveContingencia, andamento);
    };
}

} // namespace pellurix
