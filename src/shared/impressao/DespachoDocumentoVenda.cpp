/*
 * Decides how an existing sales document leaves the system and hands it to the piece that does the
 * work. The key is looked up, cancelled documents are dropped, and the chosen action and layout go
 * into the shared printing state. The layout then selects a page, a text or roll output, the NFC-e
 * path, or promissory notes and booklets, with the first match ending the routine. The print form,
 * e-mail sender and NFC-e services are installed from outside and must be set before use;
 * otherwise the user gets a message.
 */
#include "shared/impressao/DespachoDocumentoVenda.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/LayoutVenda.h"
#include "shared/impressoras/EscolhaSaidaVenda.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/remoto/Remoto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace pellurix {

namespace {

void naoDisponivel(const QString& oque)
{
    ExibeMsg(
        QStringLiteral("%1 não está disponível nesta instalação.").arg(oque), QStringLiteral("Impressão"), MsgAviso);
}

// Owns the installed form. The pointer is created on first use and stays null until a form is
// installed, which formulario() tests before each output.
std::unique_ptr<FormularioImpressaoPedido>& formularioPedido()
{
    static std::unique_ptr<FormularioImpressaoPedido> formulario;
    return formulario;
}

EnvioEmailDocumento& envioEmail()
{
    static EnvioEmailDocumento envio;
    return envio;
}

ServicosNFCe& servicosNFCe()
{
    static ServicosNFCe servicos;
    return servicos;
}

// The print form, or nothing after telling the user that it is missing.
FormularioImpressaoPedido* formulario()
{
    if (!formularioPedido())
        naoDisponivel(QStringLiteral("A impressão de pedidos"));
    return formularioPedido().get();
}

void enviarEmail(const TIDDocVenda& documento, const QString& rotulo)
{
    Envia_Email_Documento_Venda(documento, documento.NR_PED_ORC_OS, rotulo + QLatin1Char(':'));
}

// The progress lines of an emission, kept beside the branch's NFC-e files.
void gravaAndamento(const QStringList& linhas, const QString& chaveAcesso)
{
    // The branch number is padded to two digits: branch 3 writes under XmlDestinatario_Filial03,
    // branch 12 under XmlDestinatario_Filial12.
    const QString pasta = pastasFiscais().sPastaNFCeLog20 + QStringLiteral("\\XmlDestinatario_Filial")
        + QString::number(sessao().iCodigoFilial).rightJustified(2, QLatin1Char('0')) + QStringLiteral("\\Log");
    // Failing to create the folder or open the file is silent: the log is a side record, and the
    // emission has already ended by now.
    if (!plataforma::criarPastas(pasta))
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an
    // interrupted write leaves no half log under the final name.
    QSaveFile arquivo(plataforma::caminhoLocal(pasta + QLatin1Char('\\') + chaveAcesso + QStringLiteral("-log.txt")));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream saida(&arquivo);
    for (const QString& linha : linhas)
        saida << linha << '\n';
    saida.flush();
    arquivo.commit();
}

// Looks at the last document generated for the order. Status 100 or -50 prints or previews its
// DANFC-e; with any other status, or no document at all, a preview ends in a message and every
// other action goes on to emission.
void ramoNFCe(const TIDDocVenda& documento, int chave, const QString& acao, QStringList* andamento)
{
    QString ultimo;
    Ultimo_Documento_Gerado_Pedido(documento.NR_PED_ORC_OS, ultimo);
    QString status;
    QString chaveAcesso;
    if (!ultimo.isEmpty()) {
        QSqlQuery nf = Executa_Select(
            QStringLiteral("SELECT STATUS_NF, CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { ultimo.toLongLong() });
        if (nf.next()) {
            status = aparar(nf.value(0).toString());
            chaveAcesso = aparar(nf.value(1).toString());
        }
    }
    const bool visualizar = acao == QLatin1String("VISUALIZAR");
    if (status == QLatin1String("100") || status == QLatin1String("-50")) {
        if (!servicosNFCe().imprimirDANFCe) {
            naoDisponivel(QStringLiteral("A impressão do DANFC-e"));
            return;
        }
        const QString xml
            = Carrega_XML_NFCe(chaveAcesso, pastasFiscais().sPastaXmlNFCe, status == QLatin1String("100"));
        // A preview passes an empty printer name; the configured NFC-e printer is used for the
        // other actions.
        servicosNFCe().imprimirDANFCe(xml, visualizar ? QString() : impressorasEmUso().sImpressoraNFCe);
        return;
    }
    if (visualizar) {
        ExibeMsg(QStringLiteral("Este pedido não está associado a uma NFCe."), QStringLiteral("Visualização de NFCe"),
            MsgInformacao);
        return;
    }
    // The two services are tested separately, because one can be installed without the other.
    if (!servicosNFCe().emitir) {
        naoDisponivel(QStringLiteral("A emissão de NFC-e"));
        return;
    }
    QStringList linhasProprias;
    // Without a list from the caller the lines go to a local one, so the log is written either
    // way. A caller's list that already holds lines has those logged too.
    QStringList& linhas = andamento ? *andamento : linhasProprias;
    try {
        servicosNFCe().emitir(chave, linhas);
    } catch (const std::exception&) {
        // The flow reports its own errors; its progress lines are still kept below.
    }
    gravaAndamento(linhas, chaveAcesso);
}

} // namespace

// Takes ownership and destroys the form installed before. Passing null uninstalls it, and later
// prints tell the user that printing is not available.
void definirFormularioImpressaoPedido(std::unique_ptr<FormularioImpressaoPedido> formulario)
{
    formularioPedido() = std::move(formulario);
}

void definirEnvioEmailDocumento(EnvioEmailDocumento envio)
{
    envioEmail() = std::move(envio);
}

void definirServicosNFCe(ServicosNFCe servicos)
{
    servicosNFCe() = std::move(servicos);
}

// True means only that a sender was called, not that the message went out.
bool Envia_Email_Documento_Venda(const TIDDocVenda& documento, const QString& numero, const QString& rotulo)
{
    if (!envioEmail()) {
        naoDisponivel(QStringLiteral("O envio de documentos por e-mail"));
        return false;
    }
    envioEmail()(documento, numero, rotulo);
    return true;
}

void Imprime_Documento_Venda(const TIDDocVenda& documento, QStringList* andamento)
{
    QString textoChave;
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), textoChave);
    const int chave = static_cast<int>(Converte_Texto_Inteiro(textoChave));
    ImpressaoCorrente& corrente = impressaoCorrente();
    corrente.iChaveDocumentoImpressao = chave;

    // Tested before the output choice, so a cancelled document never gets as far as asking for a
    // layout.
    if (Documento_Cancelado(chave, documento.NR_PED_ORC_OS))
        return;
    const QString rotulo = Rotulo_Documento_Venda(documento.TIPO_DOC);
    if (documento.NR_PED_ORC_OS.isEmpty())
        return;

    const EscolhaSaida escolha = Escolhe_Saida_Documento_Venda(chave);
    // Stored before any output is started, because the print form reads the action and layout from
    // this shared state and not from its arguments.
    corrente.sAcaoImpressao = escolha.acao;
    corrente.sArquivoLayoutImpressao = escolha.layout;
    corrente.bEnviarNFCeRemoto = escolha.enviarNFCeRemoto;
    // A copy, so the branches below keep to the action chosen here even if something they call
    // changes the shared state.
    const QString acao = corrente.sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR"))
        return;
    // A saved sale sent (again) to the store's cashier; the send tells the user how it went.
    if (escolha.enviarVendaCaixaRemoto) {
        // Sending to the cashier replaces printing: the routine ends before the layout is even
        // read.
        remoto::Envia_Venda_Caixa_MySQL(chave);
        return;
    }

    const LayoutVenda layout = Le_Layout_Venda(corrente.sArquivoLayoutImpressao);
    // False stands for a preview on the page layouts. ENVIAR also gives false, but it is taken out
    // before the flag is used.
    const bool imprimir = acao == QLatin1String("IMPRIMIR");

    // A coupon layout needs the right to issue coupons; its name holds none of the fragments below, so
    // a granted right still prints nothing here.
    if (layout.cupomFiscal && acao != QLatin1String("ENVIAR_CF_REMOTO")
        && !Verifica_Acesso(QStringLiteral("CF_EMITIR"), true))
        return;

    // The page is tested before the other outputs, so a layout that names a page never reaches the
    // switch. Sending by e-mail is handled only in this branch and does not need the print form.
    if (layout.pagina != PaginaLayout::Nenhuma) {
        if (acao == QLatin1String("ENVIAR"))
            enviarEmail(documento, rotulo);
        else if (FormularioImpressaoPedido* f = formulario()) {
            if (layout.pagina == PaginaLayout::Inteira)
                f->paginaInteira(chave, imprimir);
            else
                f->meiaPagina(chave, imprimir);
        }
        return;
    }
    // Each case but Nenhuma ends the routine, so the remote, promissory note and booklet steps
    // further down run only for layouts without an output of their own.
    switch (layout.saida) {
    case SaidaLayout::PaginaInteiraMatricial:
        if (FormularioImpressaoPedido* f = formulario())
            f->modoTexto(chave, QStringLiteral("PAGINA_INTEIRA"), Tipo_Modo_Texto(documento.TIPO_DOC));
        return;
    case SaidaLayout::MeiaPaginaMatricial:
        if (FormularioImpressaoPedido* f = formulario())
            f->modoTexto(chave, QStringLiteral("PAGINA_MEIA"), Tipo_Modo_Texto(documento.TIPO_DOC));
        return;
    case SaidaLayout::Comanda:
        if (FormularioImpressaoPedido* f = formulario()) {
            // Only the value S selects the text roll, with one copy; any other setting, an empty
            // one included, gives the graphic roll.
            if (Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COMANDA_MODO_TEXTO")) == QLatin1String("S"))
                f->comandaTexto(chave, 1);
            else
                f->comandaGrafica(chave);
        }
        return;
    case SaidaLayout::ReciboMatricial:
        // A receipt is a half page with the fixed kind REC; the other text pages derive their kind
        // from the document type.
        if (FormularioImpressaoPedido* f = formulario())
            f->modoTexto(chave, QStringLiteral("PAGINA_MEIA"), QStringLiteral("REC"));
        return;
    case SaidaLayout::CupomEletronico:
        ramoNFCe(documento, chave, acao, andamento);
        return;
    case SaidaLayout::Nenhuma:
        break;
    }
    // The layout chooser's "send remotely" box takes any other layout the NFC-e way.
    if (corrente.bEnviarNFCeRemoto) {
        ramoNFCe(documento, chave, acao, andamento);
        return;
    }
    // The type is read again from the sale's stored record by key, not taken from the caller's
    // structure. A record of type ECF ends here without promissory notes or booklet.
    QString tipo;
    Campo_VenBasic_Chave(QString::number(chave), QStringLiteral("TIPO_DOC"), tipo);
    if (aparar(tipo) == QLatin1String("ECF"))
        return;
    // The action is handed on as text, so the form itself tells printing from previewing. A layout
    // with neither kind of credit paper prints nothing.
    if (layout.credito == CreditoLayout::NotasPromissorias) {
        if (FormularioImpressaoPedido* f = formulario())
            f->notasPromissorias(documento, acao);
    } else if (layout.credito == CreditoLayout::Carne) {
        if (FormularioImpressaoPedido* f = formulario())
            f->carne(documento, acao);
    }
}

bool Confirma_Reimpressao_Cupom(int chavePedido)
{
    // Starts empty, so when no link is read the comparison fails and the answer is false without a
    // question.
    QString vinculo;
    Campo_VenBasic_Chave(QString::number(chavePedido), QStringLiteral("VINCULO_TIPO_DOC"), vinculo);
    if (aparar(vinculo) != QLatin1String("ECF"))
        return false;
    return ExibeMsg(QStringLiteral("IMPORTANTE! Já foi impresso cupom fiscal deste pedido, deseja realmente imprimir "
                                   "outro cupom ? Se sua resposta for SIM, entao será gerado tambem outro registro de "
                                   "Tipo_Doc=ECF vinculado ao mesmo pedido."),
               QStringLiteral("RE-IMPRESSAO DE CUPOM FISCAL"), MsgPergunta)
        == RespSim;
}

} // namespace pellurix
