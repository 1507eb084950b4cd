/*
 * Frames the work on one NF: it maps the record's pages to this screen's tabs, resets the record,
 * asks before work is lost and turns keys into actions. The record's page drives most of it, as
 * the key map first converts it to a tab and then looks at the keys of that tab. Key handling only
 * returns an action and changes nothing, so the caller carries it out. The reset and the closing
 * questions are tied together: the defaults written by one are what the other recognises as an
 * untouched recipient.
 */
#include "nfe/legacy/QuadroLegadoNF.h"

#include "nfe/entry/QuadroNF.h"
#include "platform/Sistema.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/texto/Utf8.h"

#include <QFile>
#include <array>

namespace pellurix::nfe {

namespace {

// Both page lookups read this table, so a tab is added in one place; the array size must grow with
// it.
constexpr std::array<std::pair<int, int>, 4> kPaginasLegadas { { { PaginaLegadaItens, PaginaItens },
    { PaginaLegadaDestinatario, PaginaCabecalho }, { PaginaLegadaFechamento, PaginaFechamento },
    { PaginaLegadaEnvio, PaginaEnvio } } };

// Mirrors the client code and name set by Prepara_Nova_NF_Legada. If those defaults change here or
// there alone, closing an untouched NF would ask about an edit in progress.
bool destinatarioPadraoLegado(const NotaEntrada& nota)
{
    const QString codigo = nota.cab.codigoCliente.trimmed();
    return (codigo.isEmpty() || codigo == QLatin1String("1")) && nota.cab.cnpjCpf.trimmed().isEmpty()
        && nota.cab.nomeCliente.trimmed() == QLatin1String("CONSUMIDOR");
}

bool perguntaLegada(const QString& texto, const QString& titulo)
{
    return ExibeMsg(texto, titulo, MsgPergunta) == RespSim;
}

} // namespace

// A page with no tab gives -1, which Acao_Tecla_Legada sends to its default case, so no key acts
// there.
int Pagina_Legada(int paginaNF)
{
    for (const auto& [legada, nf] : kPaginasLegadas)
        if (nf == paginaNF)
            return legada;
    return -1;
}

int Pagina_NF_Da_Legada(int paginaLegada)
{
    for (const auto& [legada, nf] : kPaginasLegadas)
        if (legada == paginaLegada)
            return nf;
    return -1;
}

void Prepara_Nova_NF_Legada(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    // The shared reset has to run first, or it could overwrite the defaults set below.
    PreparaParaNovaNF(nota, servicos);
    CabecalhoNF& c = nota.cab;
    c.codigoCliente = QStringLiteral("1");
    c.nomeCliente = QStringLiteral("CONSUMIDOR");
    c.codigoPais = QStringLiteral("1058");
    c.finalidadeIndice = 0;
    c.operacaoIndice = 1;
    // This is the number in the recipient's address; the NF's own number is numeroNF, used for the
    // caption below.
    c.numero = QStringLiteral("0");
    c.dataEmissao = QDate();
    c.dataSaida = QDate();
    c.horaSaida.clear();
    c.transportadora = QStringLiteral("1");
    c.placa.clear();
    nota.totais.indicePagadorFrete = 1;
    nota.totais.imprimePlaca = Config_NF(QStringLiteral("NFE_NAO_IMPRIMIR_TRANSP")).trimmed() == QLatin1String("S");
    nota.tagMotivo = 0;
    Muda_Pagina(nota, PaginaItens);
    c.modoEdicao = QStringLiteral("INCLUINDO");
    c.legendaNumero = nota.politica.legendaNumeroNF + QString::number(c.numeroNF.trimmed().toLongLong());
}

bool Confirma_Cancelar_Edicao_Legada(const NotaEntrada& nota)
{
    // Without items the first operand is already true and no box appears.
    return nota.itens.isEmpty() || perguntaLegada(t("Ha itens, e serão cancelados,|confirma sair assim mesmo ?"),
                                       QStringLiteral("SAIR"));
}

// Asks up to three questions in a fixed order, and the first one not answered with yes returns
// false without asking the rest. With items and the default recipient, the second question is
// skipped.
bool Confirma_Fechar_Legado(const NotaEntrada& nota)
{
    const QString titulo = t("FECHAR TELA DE NF");
    if (!nota.itens.isEmpty()
        && !perguntaLegada(t("Existe iten(s) não gravados desta NF, que poderão ser perdidos se você fechar a tela, "
                             "|deseja assim mesmo fechar esta tela"),
            titulo))
        return false;
    if (!destinatarioPadraoLegado(nota)
        && !perguntaLegada(t("Existe uma NF-e em edição, deseja prosseguir e cancelar a edição mesmo assim?"),
            t("NF-e em Edição")))
        return false;
    // Pages from PaginaCabecalho on close without this last question; lower ones still ask it,
    // even when nothing was entered.
    return nota.pagina >= PaginaCabecalho || perguntaLegada(t("Deseja realmente sair da tela?"), titulo);
}

AcaoTeclaLegada Acao_Tecla_Legada(
    const NotaEntrada& nota, int tecla, Qt::KeyboardModifiers modificadores, const EstadoTeclasLegadas& estado)
{
    using A = AcaoTeclaLegada;
    // Tested before the page, so while the NF is busy every key is reported as consumed, including
    // Escape.
    if (nota.bOcupado)
        return A::Ignorada;
    // Ctrl alone among the shift keys (the keypad flag is not a shift key).
    const bool soCtrl
        = (modificadores & ~Qt::KeypadModifier) == Qt::KeyboardModifiers(Qt::ControlModifier);
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Keys are looked up per tab, so F7 alters an item on one and searches a city on another.
    // Function keys are compared without their modifiers; only the Ctrl combinations check them,
    // and there Ctrl+Shift+4 does not match.
    switch (Pagina_Legada(nota.pagina)) {
    case PaginaLegadaItens:
        if (tecla == Qt::Key_Escape)
            return A::Fechar;
        if (soCtrl && tecla == Qt::Key_4)
            return A::ComplementaNome;
        if (tecla == Qt::Key_F7)
            return A::AlterarItem;
        if (tecla == Qt::Key_F12)
            return A::ProsseguirItens;
        if (tecla == Qt::Key_F9 || (soCtrl && tecla == Qt::Key_Delete))
            return A::ExcluirItem;
        return A::Nenhuma;
    case PaginaLegadaDestinatario:
        // While the question panel is visible its keys win, so F12 answers the panel instead of
        // going on to the closing. Keys the panel does not use fall through to the tab: F6 still
        // opens the client search.
        if (estado.motivoVisivel) {
            if (tecla == Qt::Key_F12 || enter)
                return A::MotivoProsseguir;
            if (tecla == Qt::Key_Escape)
                return A::MotivoVoltar;
            if (tecla == Qt::Key_1 || tecla == Qt::Key_End)
                return A::MotivoConsumo;
            if (tecla == Qt::Key_2 || tecla == Qt::Key_Down)
                return A::MotivoRevenda;
        }
        if (tecla == Qt::Key_F12)
            return A::ProsseguirDestinatario;
        if (tecla == Qt::Key_F6)
            return A::PesquisaCliente;
        if (tecla == Qt::Key_F7)
            return A::PesquisaCidade;
        if (tecla == Qt::Key_Escape)
            return A::VoltarItens;
        return A::Nenhuma;
    case PaginaLegadaFechamento:
        // A disabled button gives Ignorada, not Nenhuma, so the key counts as consumed. The
        // sending tab does the same with its OK button.
        if (tecla == Qt::Key_F12)
            return estado.gravarHabilitado ? A::Gravar : A::Ignorada;
        if (tecla == Qt::Key_Escape)
            return A::VoltarDestinatario;
        if (tecla == Qt::Key_F3)
            return A::PesquisaPlano;
        if (tecla == Qt::Key_F4)
            return A::GerarParcelas;
        if (tecla == Qt::Key_F9)
            return A::ExcluirPlano;
        return A::Nenhuma;
    case PaginaLegadaEnvio:
        if (tecla == Qt::Key_F12)
            return estado.okEnvioHabilitado ? A::FecharEnvio : A::Ignorada;
        return A::Nenhuma;
    default:
        return A::Nenhuma;
    }
}

const QList<TutorialNF>& Tutoriais_NF_Legados()
{
    // Abre_Tutorial_NF picks entries by position, 0 to 4, so reordering this list changes what
    // each index opens.
    static const QList<TutorialNF> lista {
        { t("NF de Devolução de Compra - Tutorial"),
            QStringLiteral("Manuais_do_Sistema/01_NFe_DevolucaoDeCompra/Manual_NFe_DEVOLUCAO_DE_COMPRA.pdf") },
        { t("NF de Devolução de venda feita por NFCe - Tutorial"),
            QStringLiteral("Manuais_do_Sistema/02_NFe_Devolucao_de_VendaFeitaPor_NFCe/"
                           "Manual_NFe_DEVOLUCAO_de_Venda_FeitaPor_NFCe.pdf") },
        { t("NF Complementar - Tutorial"),
            QStringLiteral("Manuais_do_Sistema/03_NFe_Complementar/Manual_NFe_COMPLEMENTAR.pdf") },
        { t("Carta de correção - Tutorial"),
            QStringLiteral("Manuais_do_Sistema/04_Carta_de_Correcao/Manual_CARTA_DE_CORRECAO.pdf") },
        { t("NF de Devolução de venda feita por NFe - Tutorial"),
            QStringLiteral("Manuais_do_Sistema/05_NFe_Devolucao_de_Venda_FeitaPor_NFe/"
                           "Manual_NFe_DEVOLUCAO_de_Venda_FeitaPor_NFe.pdf") },
    };
    return lista;
}

bool Abre_Tutorial_NF(int indice)
{
    const QList<TutorialNF>& lista = Tutoriais_NF_Legados();
    // A bad index fails silently; a missing file or a failed opener shows the full path in a
    // notice.
    if (indice < 0 || indice >= lista.size())
        return false;
    // No separator is added here, so the join relies on the folder text ending in one.
    const QString arquivo = plataforma::pastaInstalacao() + lista[indice].arquivo;
    if (QFile::exists(arquivo) && Abre_Arquivo_Sistema(arquivo))
        return true;
    ExibeMsg(t("Não foi possível abrir o tutorial:|") + arquivo, t("TUTORIAL"), MsgAviso);
    return false;
}

} // namespace pellurix::nfe
