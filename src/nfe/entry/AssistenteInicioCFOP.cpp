/*
 * Takes a CFOP from the first key typed to a wizard that has its operation, destination and
 * purpose filled in. Typing normalises the text and looks up its nature; "Próximo" or "OK" then
 * goes through the stages of opening the panel, asking for a CST/CSOSN and applying the CFOP. The
 * stage is not stored as such: it follows from `painelCFOP`, `descricaoCFOP` and `csosnEscolhido`,
 * so each call returns what the screen has to do and is repeated once that is done. Applying
 * reuses the handlers of the ordinary step buttons.
 */
#include "nfe/entry/AssistenteInicioCFOP.h"

#include "nfe/entry/NaturezaInclusaoNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {

// Needs exactly five characters after trimming: "5,102" gives 5, while "5102" without its comma
// gives -1. The place of the comma is not tested here, but in `completo`.
int digitoInicial(const QString& cfop)
{
    const QString texto = cfop.trimmed();
    if (texto.size() != 5 || !texto.at(0).isDigit())
        return -1;
    return texto.at(0).digitValue();
}

bool completo(const QString& cfop)
{
    return cfop.size() == 5 && cfop.at(1) == QLatin1Char(',');
}

// Code that calls without a click gets the look-up instead of a message, so the user is only told
// off for a button he pressed.
PassoInicioCFOP recusa(const char* texto, bool clicado)
{
    if (!clicado)
        return { ResultadoInicioCFOP::AbrirConsulta };
    ExibeMsg(t(texto), t("Assistente - Começar por CFOP"), MsgInformacao);
    return { ResultadoInicioCFOP::Recusado };
}

} // namespace

TeclaCFOP Tecla_CFOP(QChar& tecla)
{
    // The letters work in either case and cannot clash with typing, because a CFOP has only digits
    // and a comma.
    switch (tecla.toUpper().unicode()) {
    case 'F':
        return TeclaCFOP::Final;
    case 'M':
        return TeclaCFOP::Minimizar;
    case 'G':
        return TeclaCFOP::Gerenciador;
    case 'R':
        return TeclaCFOP::RecuperarPedido;
    default:
        break;
    }
    // `tecla` is a reference: the caller has to use the changed character for the comma to reach
    // the edit.
    if (tecla == QLatin1Char('.'))
        tecla = QLatin1Char(',');
    return tecla.isDigit() || tecla == QLatin1Char(',') || tecla == QChar(8) ? TeclaCFOP::Aceita
                                                                             : TeclaCFOP::Descartada;
}

QString Normaliza_CFOP_Digitado(const QString& texto)
{
    QString cfop = texto;
    // Done before the length test, so "5.10" becomes "5,10" and is left as it is, while "5102"
    // becomes "5,102".
    cfop.replace(QLatin1Char('.'), QLatin1Char(','));
    if (cfop.size() == 4 && !cfop.contains(QLatin1Char(',')))
        cfop.insert(1, QLatin1Char(','));
    return cfop;
}

int Destino_Do_CFOP(const QString& cfop)
{
    switch (digitoInicial(cfop)) {
    case 1:
    case 5:
        return 1;
    case 2:
    case 6:
        return 2;
    case 3:
    case 7:
        return 3;
    default:
        return 0;
    }
}

// Here 1 is entry and 2 is exit. This is the reverse of `operacaoAntesCFOP` (1 exit, 2 entry) and
// differs from the wizard record (0 entry, 1 exit), so the values must not be passed from one to
// another.
int Operacao_Do_CFOP(const QString& cfop)
{
    const int d = digitoInicial(cfop);
    if (d >= 1 && d <= 3)
        return 1;
    if (d >= 5 && d <= 7)
        return 2;
    return 0;
}

void Escolhe_Inicio_Por_CFOP(NotaEntrada& nota)
{
    // `operacaoAntesCFOP` is not touched, which is what lets Fecha_Painel_CFOP restore the earlier
    // operation.
    nota.tagPagina = 0;
    nota.paineis.inicioPorCFOP = true;
    nota.botoes.tipo = TipoNotaAssistente::CFOP;
    nota.paineis.painelCFOP = true;
    nota.paineis.painelAberto = true;
}

void CFOP_Assistente_Digitado(NotaEntrada& nota, const QString& texto)
{
    // Any edit cancels the name and the chosen code of the former CFOP. Proximo_Inicio_Por_CFOP
    // reads an empty name as "no such nature" and an empty code as "still to be chosen".
    nota.paineis.descricaoCFOP.clear();
    nota.paineis.csosnEscolhido.clear();
    nota.botoes.edCFOP = Normaliza_CFOP_Digitado(texto);
    if (completo(nota.botoes.edCFOP))
        nota.paineis.descricaoCFOP = MostraCampo_Txt(QStringLiteral("NAT_OPER"), QStringLiteral("CODIGO_NATUREZA"),
            Cfop_Armazenado(nota.botoes.edCFOP), QStringLiteral("NOME"))
                                         .trimmed();
}

// Leaves the suggested CFOP and `painelAberto` alone; a caller that also wants the page control
// released has to do it, as Fecha_Painel_CFOP does.
void Limpa_Painel_CFOP(NotaEntrada& nota)
{
    nota.botoes.edCFOP.clear();
    nota.botoes.codigoAssistente.clear();
    nota.paineis.csosnEscolhido.clear();
    nota.paineis.descricaoCFOP.clear();
    nota.paineis.painelCFOP = false;
}

void Fecha_Painel_CFOP(NotaEntrada& nota)
{
    nota.paineis.painelCFOP = false;
    // Anything but 2 counts as exit, also when no operation was chosen before.
    nota.botoes.tipo = nota.paineis.operacaoAntesCFOP == 2 ? TipoNotaAssistente::Entrada : TipoNotaAssistente::Saida;
    nota.wizard.SetOperacao(nota.botoes.tipo == TipoNotaAssistente::Entrada ? 0 : 1);
    // With a suggested CFOP present, the typed one and its code are kept and only the panel
    // closes.
    if (nota.botoes.edCFOPSug.trimmed().isEmpty())
        Limpa_Painel_CFOP(nota);
    nota.paineis.painelAberto = false;
}

void Aplica_CFOP_Assistente(NotaEntrada& nota, ServicosEntradaNF& servicos, const QString& cfop)
{
    QString finalidade;
    Finalidade_Natureza(cfop, finalidade);
    finalidade = finalidade.trimmed();
    // Set before the operation is examined, so a malformed CFOP resets the destination to 0 even
    // though the function then returns early.
    nota.paineis.tagDestino = Destino_Do_CFOP(cfop);
    // The handlers below empty the CFOPs on a purpose change; the one being applied stays.
    struct Guarda {
        NotaEntrada& nota;
        QString cfop, sugerido, item;
        // Runs on every way out, after the handlers have finished, so their clearing through
        // Limpa_CFOP_Assistente is undone for these three fields only.
        ~Guarda()
        {
            nota.botoes.edCFOP = cfop;
            nota.botoes.edCFOPSug = sugerido;
            nota.editor.cfop = item;
        }
    } guarda { nota, nota.botoes.edCFOP, nota.botoes.edCFOPSug, nota.editor.cfop };
    // The operation has to be set first: Finalidade_Habilitada below reads the button it leaves.
    switch (Operacao_Do_CFOP(cfop)) {
    case 1:
        Escolhe_Entrada(nota, servicos, false);
        break;
    case 2:
        Escolhe_Saida(nota, servicos, false);
        break;
    default:
        return;
    }
    using F = FinalidadeAssistente;
    static const QHash<QString, F> botoes { { QStringLiteral("VENDA"), F::Normal },
        { QStringLiteral("DEVOLUCAO_DE_VENDA"), F::Devolucao }, { QStringLiteral("DEVOLUCAO_DE_COMPRA"), F::Devolucao },
        { QStringLiteral("REMESSA"), F::Remessa }, { QStringLiteral("TRANSFERENCIA"), F::Transferencia },
        { QStringLiteral("RETORNO"), F::Retorno }, { QStringLiteral("OUTRAS_ENTRADAS"), F::Outros },
        { QStringLiteral("OUTRAS_SAIDAS"), F::Outros } };
    // A purpose not in the table, or not offered for this operation, leaves the one the operation
    // handler settled on. A "VENDA" nature on an entry CFOP therefore does not press Normal.
    const auto botao = botoes.constFind(finalidade);
    if (botao != botoes.cend() && Finalidade_Habilitada(nota, *botao))
        Escolhe_Finalidade(nota, servicos, *botao, false);
}

PassoInicioCFOP Proximo_Inicio_Por_CFOP(NotaEntrada& nota, ServicosEntradaNF& servicos, bool clicado)
{
    const QString cfop = nota.botoes.edCFOP.trimmed();
    if (!nota.paineis.painelCFOP) {
        // With the panel closed, a CFOP already present needs nothing more; an empty one opens the
        // panel.
        if (!cfop.isEmpty())
            return {};
        Escolhe_Inicio_Por_CFOP(nota);
        return { ResultadoInicioCFOP::AbrirPainel };
    }
    if (cfop.size() < 5)
        return recusa("Defina um CFOP para iniciar a Nota Fiscal, ou então escolha outra opção.", clicado);
    if (completo(cfop) && nota.paineis.descricaoCFOP.isEmpty())
        return recusa("Defina um CFOP válido.", clicado);
    // First pass: the CFOP is kept in the editor and the code is asked for. The next call finds
    // `csosnEscolhido` filled and goes on to apply.
    if (nota.paineis.csosnEscolhido.isEmpty()) {
        nota.editor.cfop = cfop;
        if (Cfop_Armazenado(cfop).toDouble() > 0)
            return { ResultadoInicioCFOP::EscolherCodigo };
        return {};
    }
    nota.paineis.painelCFOP = false;
    nota.paineis.painelAberto = false;
    Aplica_CFOP_Assistente(nota, servicos, nota.editor.cfop.isEmpty() ? cfop : nota.editor.cfop);
    // Step 2 is shown before its purpose is clicked, because that click may itself move on to step
    // 3 or page 5. If the CFOP has just pressed the same purpose, the click finds no change and
    // the CFOPs stay.
    Muda_Pagina(nota, PaginaPasso2);
    return { ResultadoInicioCFOP::Avancou, Escolhe_Finalidade(nota, servicos, nota.botoes.finalidade, true) };
}

PassoInicioCFOP Confirma_Painel_CFOP(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    const QString cfop = nota.botoes.edCFOP.trimmed();
    if (cfop.size() != 5)
        return {};
    // Both cases are left to Proximo_Inicio_Por_CFOP: without a nature it refuses with the
    // message, with a chosen code it applies. Otherwise the code is asked for here.
    if (nota.paineis.descricaoCFOP.isEmpty() || !nota.paineis.csosnEscolhido.isEmpty()) {
        nota.paineis.painelAberto = false;
        return Proximo_Inicio_Por_CFOP(nota, servicos, true);
    }
    nota.editor.cfop = cfop;
    if (Cfop_Armazenado(cfop).toDouble() > 0)
        return { ResultadoInicioCFOP::EscolherCodigo };
    return {};
}

bool Pode_Abrir_Carta_Correcao(const NotaEntrada& nota)
{
    // The access right comes last, so it is asked only when the page and the panels already allow
    // the letter.
    return nota.pagina == PaginaPasso1 && !nota.paineis.painelAberto
        && Verifica_Acesso(QStringLiteral("NFE_CCE"), true);
}

} // namespace pellurix::nfe
