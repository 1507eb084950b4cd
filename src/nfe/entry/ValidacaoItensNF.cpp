/*
 * Goes through the note's items in order and stops at the first refusal; the result tells the
 * caller which page or question comes next. Valida_Itens checks the header values first, then
 * sends each registered product through the NCM, CST, CFOP and substitution tax helpers, which may
 * rewrite the item's CFOP for the checks after them. Differences from the register are gathered
 * and asked about once, after the loop. In the normal order a first pass ends by opening the
 * nature panel, and a later pass, with the nature confirmed, computes the totals. A CFOP corrected
 * before a refusal stays corrected.
 */
#include "nfe/entry/ValidacaoItensNF.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/ColunasCadastroNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/ItensSemCadastroNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "nfe/entry/UtilitariosItens.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {

// Returns false after the message, so the caller can show the text and refuse the item in one
// statement.
bool erroNCM(const QString& texto)
{
    ExibeMsg(texto, QStringLiteral("PROBLEMA NO NCM DO PRODUTO"), MsgErro);
    return false;
}

// Steps 11 to 13: the NCM and, in the CST regime, the CST's three digits.
bool confereNCMeCST(const ItemNF& item, const QString& nome, const QString& codigo, bool simples)
{
    const QString ncm = item.NCM.trimmed();
    const QString produto = t("Problema no NCM (Nomenclatura Comum do Mercosul) do produto:|") + nome
        + QStringLiteral(" (") + codigo + QStringLiteral(").||");
    // The length is taken after trimming: "09102000" goes on to the digit test, while "9102000",
    // with 7 characters, is refused here.
    if (ncm.size() != 8)
        return erroNCM(produto
            + t("Este produto foi informado com NCM vazio ou menor ou maior que 8 dígitos, você até "
                "pode digitar ZEROS a esquerda do NCM para completar os 8 dígitos necessários, ex: "
                "\"09102000\".||Corrija para que a SEFAZ aceite sua NFe.|Embora não recomendado, a "
                "SEFAZ está aceitando (por enquanto) o código NCM fictício \"12345678\". |Solicite-nos "
                "a tabela completa do NCM ou baixe na internet e/ou consulte seu contador."));
    // The length is already 8 at this point, so this message is only about a character that is not
    // a digit, as in "X4443330".
    if (!Somente_Numeros(ncm))
        return erroNCM(produto + t("Este produto está com O NCM (\"") + ncm
            + t("\") contendo alguma letra, símbolo ou espaço que não seja VALOR INTEIRO, só é aceito NCM contendo "
                "APENAS NÚMEROS INTEIROS de 0 a 9  .|Exemplo correto  : \"05215500\" |Exemplo incorreto: \"X4443330\" "
                ".|Corrija para que a SEFAZ aceite sua NFe."));
    if (!simples) {
        // Only the first three characters count: "060" passes, "60" is refused for its length, and
        // a longer text is judged by its first three.
        const QString cst = item.SITUACAO_TRIB.left(3);
        if (cst.size() != 3 || !Somente_Numeros(cst)) {
            ExibeMsg(t("Erro no CST, você está configurado com CRT=2 ou 3, |neste caso o CST do item tem que ter 3 "
                       "dígitos numéricos, |Ítem de código :")
                    + codigo,
                QStringLiteral("ERRO CST"), MsgErro);
            return false;
        }
    }
    return true;
}

// Step 14: the CFOP moved to the recipient's scope, or the product's default offered, or refused.
bool confereCFOPDaUF(NotaEntrada& nota, ItemNF& item, const QString& nome)
{
    const QString uf = nota.cab.estado.trimmed().toUpper();
    const bool outraUF = UF_Empresa(nota) != uf;
    const QString operacao = outraUF ? QStringLiteral("INTERESTADUAL") : QStringLiteral("ESTADUAL");
    // The message reads the item's CFOP when called, and both uses come before any change to it,
    // so the user sees the code that was informed.
    const auto erro = [&] {
        ExibeMsg(t("O item ") + item.CODIGO + QStringLiteral(" - ") + nome
                + t("|está com CFOP inválido para a operação ") + operacao + t(".|CFOP Informado: ") + item.CFOP_ITENS
                + t("||Corrija o CFOP do item e tente novamente."),
            QStringLiteral("ERRO CFOP"), MsgErro);
        return false;
    };
    // An empty answer means the CFOP could not be fitted to the recipient's state. Any other
    // answer replaces the item's CFOP without asking, even when it is the same code.
    const QString ajustado = Ajusta_CFOP_Pela_UF(nota, uf, item.CFOP_ITENS);
    if (!ajustado.isEmpty()) {
        item.CFOP_ITENS = ajustado;
        return true;
    }
    // Only a sale can fall back on the product's default CFOP; for another nature there is nothing
    // to offer, so the item is refused.
    if (!Natureza_E_Venda(item.CFOP_ITENS))
        return erro();
    // The default is read from the column for the operation's scope. Its point becomes a comma
    // because CFOPs in the note are compared with a comma: "6.102" is used as "6,102".
    const QString padrao = Coluna_Produto(item.CODIGO, outraUF ? "CFOP_PADRAO_PARA_FORA" : "CFOP_PADRAO_PARA_DENTRO")
                               .replace(QLatin1Char('.'), QLatin1Char(','));
    // The default has to fit the recipient's state too; a default that is empty after this step
    // refuses the item instead of being offered.
    const QString doPadrao = Ajusta_CFOP_Pela_UF(nota, uf, padrao);
    if (doPadrao.isEmpty())
        return erro();
    // The default is what the item already has, so there is no correction to ask about and the
    // item goes on.
    if (doPadrao == item.CFOP_ITENS)
        return true;
    // Answering no does not refuse the item: it goes on with the informed CFOP, and the checks
    // after this one see that code.
    if (ExibeMsg(t("Deseja corrigir para o CFOP PADRÃO PARA FORA?||O item ") + item.CODIGO + QStringLiteral(" - ")
                + nome + t("|está com CFOP inválido para a operação ") + operacao + t(".||CFOP Informado..........: ")
                + item.CFOP_ITENS + t("|SIM = Corrigir CFOP para: ") + doPadrao,
            t("CFOP Inválido"), MsgPergunta)
        == RespSim)
        item.CFOP_ITENS = doPadrao;
    return true;
}

// Step 15: substitution tax on an interstate sale of a Simples Nacional company.
bool confereSTSimples(const ItemNF& item, const QString& nome)
{
    const QString cfop = item.CFOP_ITENS.trimmed();
    static const QStringList cfopsST { QStringLiteral("6,401"), QStringLiteral("6,402"), QStringLiteral("6,403"),
        QStringLiteral("6,404") };
    static const QStringList csosnST { QStringLiteral("500"), QStringLiteral("201"), QStringLiteral("202"),
        QStringLiteral("203") };
    // Either sign is enough once the CFOP is an out-of-state one: "6,102" is not in the first
    // list, but with CSOSN "500" it is still caught, while with CSOSN "102" it passes.
    if (!CFOP_Fora_Estado(cfop) || !(cfopsST.contains(cfop) || csosnST.contains(item.CSOSN.trimmed())))
        return true;
    const QString conselho
        = t("||Como sua empresa é do SIMPLES NACIONAL, é aconselhável que consulte seu contador para "
            "verificar se esta operação está correta.");
    const QString titulo = t("CFOP / CSOSN incompatível");
    // Without an explicit "S" in the configuration, an empty value included, the sale is refused
    // outright; with "S" the decision is left to the user.
    if (Config_NF(QStringLiteral("NFE_SIMPLES_PERMITIR_VENDA_ST_FORA")).trimmed() != QLatin1String("S")) {
        ExibeMsg(t("Atenção, CFOP / CSOSN de Substituição Tributária!||O item ") + item.CODIGO + QStringLiteral(" - ")
                + nome + t("|está com CFOP / CSOSN de Substituição Tributária para operação INTERESTADUAL.|(") + cfop
                + QStringLiteral(")") + conselho,
            titulo, MsgAviso);
        return false;
    }
    // RespSim stands for the first button, here &Voltar, so the comparison is inverted: going back
    // gives false and refuses the item, any other answer lets it pass.
    return ExibeMsg(t("Atenção, CFOP / CSOSN de Substituição Tributária, deseja prosseguir?||O item ") + item.CODIGO
                   + QStringLiteral(" - ") + nome
                   + t("|está com CFOP ou CSOSN de Substituição Tributária para operação INTERESTADUAL.|(") + cfop
                   + QStringLiteral(" - ") + item.CSOSN + QStringLiteral(")") + conselho,
               titulo, MsgPersonalizada, 16,
               QStringLiteral("&Voltar|Arial|14|$00C1FFC1|ESC|Volte e escolha outro CFOP/CSOSN"),
               QStringLiteral("&Prosseguir|Arial|14|$009F9FFF|F12|Prosseguir usando o CFOP/CSOSN informado"))
        != RespSim;
}

} // namespace

ResultadoValidaItens Valida_Itens(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    // The branch number is read from the first three characters of the text, so "012 - ..." gives
    // 12. When they hold no number above 0, the branch already in the header is kept.
    if (const int filial = c.textoFilialEmitente.trimmed().left(3).toInt(); filial > 0)
        c.filialEmitente = filial;
    if (Considera_Edicao_Item(nota))
        return ResultadoValidaItens::Recusado;
    // Rows no register knows go before the count: an NF left without items is refused, not checked.
    Remove_Itens_Sem_Cadastro(nota);
    if (nota.itens.isEmpty()) {
        ExibeMsg(t("Não é possível prosseguir.||Para prosseguir, é preciso|antes incluir os ítens."), t("ERRO ÍTENS"),
            MsgErro);
        return ResultadoValidaItens::Recusado;
    }
    // The state is needed by the checks in the loop, so a refusal here also takes the user to the
    // header page with the cursor on that field.
    if (!Valida_UF(c.estado.trimmed().toUpper(), QStringLiteral("COM_MENS"))) {
        Muda_Pagina(nota, PaginaCabecalho);
        nota.paineis.campoFoco = QStringLiteral("C_Estado");
        return ResultadoValidaItens::Recusado;
    }
    // Two letters are needed because "Saída" and "Serviços" share the first one; the checks inside
    // the loop receive just one letter.
    const QString operacao = Texto_Operacao(c.operacaoIndice).left(2).toUpper();
    if (operacao != QLatin1String("SA") && operacao != QLatin1String("EN") && operacao != QLatin1String("SE")) {
        ExibeMsg(t("Operação tem que ser: Saída, Entrada ou Serviços|UF não está entre as 27 UFs existentes no Brasil"),
            t("ERRO campo OPERAÇÃO (E/S)"), MsgErro);
        nota.paineis.campoFoco = QStringLiteral("CB_Operacao");
        return ResultadoValidaItens::Recusado;
    }
    // The regime decides below which code is checked and compared with the register: the CSOSN for
    // Simples, the CST otherwise.
    const bool simples = Regime_Simples(nota);
    if (simples)
        Valida_Sugere_AliqICMS_Zerada_Para_CRT1(nota);

    // Cleared on each run, since the loop only ever turns it on; otherwise a return item removed
    // since the last run would still mark the note.
    nota.bItemCfopDevolucao = false;
    const QString letraOperacao = Texto_Operacao(c.operacaoIndice).left(1).toUpper();
    // The checks that need the recipient's state run on the page that comes right before the closing.
    const bool legado = nota.politica.itensAntesDoDestinatario;
    // Depends on the page the user is leaving: the header page in the legacy order, the items page
    // in the normal one. When false, the CFOP is not fitted to the state and the register is not
    // compared.
    const bool destinatarioConhecido = nota.pagina == (legado ? PaginaCabecalho : PaginaItens);
    QString diferentes;
    {
        // The notice lives only inside this block, so it is already destroyed when the question
        // about the differences is shown.
        const AvisoAguardeAberto aguarde(t("Validando Ítens!"));
        for (ItemNF& item : nota.itens) {
            const QString codigo = Coluna_Produto(item.CODIGO.trimmed(), "CODIGO");
            // A service has no NCM, CST or product CFOP to check: its row is only kept.
            if (item.deServico || codigo.isEmpty())
                continue;
            const QString nome = Coluna_Produto(item.CODIGO.trimmed(), "NOME");
            if (!Valida_ReducaoBC_Com_IcmsZero(codigo, item.ALIQUOTA_ICMS, item.REDUCAO_BASE_CALC_ICMS))
                return ResultadoValidaItens::Recusado;
            // A single test for both regimes: the conditional picks the CSOSN or the CST check,
            // and the negation applies to whichever one ran.
            if (!(simples ? Valida_CSOSN_a_Inserir_no_CDS(nome, item.CSOSN, nota.politica.csosnSemPortaoCRT)
                          : Valida_CST_a_Inserir_no_CDS(nome, item.SITUACAO_TRIB)))
                return ResultadoValidaItens::Recusado;
            if (!confereNCMeCST(item, nome, codigo, simples))
                return ResultadoValidaItens::Recusado;
            // Must run before the tests below, because it can change the item's CFOP and they all
            // read it, starting with whether the item is a sale.
            if (!c.estado.trimmed().isEmpty() && destinatarioConhecido && !confereCFOPDaUF(nota, item, nome))
                return ResultadoValidaItens::Recusado;
            const bool venda = Natureza_E_Venda(item.CFOP_ITENS);
            if (venda && simples && !confereSTSimples(item, nome))
                return ResultadoValidaItens::Recusado;
            // A difference from the register does not refuse the item. It adds a line to the list,
            // for example informed "102" against registered "500"; a product with no registered
            // code adds none.
            if (venda && destinatarioConhecido) {
                const bool dentro = CFOP_Dentro_Estado(item.CFOP_ITENS);
                const QString cadastrado = simples
                    ? Coluna_Produto(codigo, dentro ? "CSOSN_PARA_DENTRO" : "CSOSN_PARA_FORA")
                    : Coluna_Produto(codigo, dentro ? "CST_PARA_DENTRO" : "CST_PARA_FORA");
                const QString informado = simples ? item.CSOSN.trimmed() : item.SITUACAO_TRIB.trimmed();
                if (!cadastrado.isEmpty() && cadastrado != informado)
                    Concatena_Com_Separador(QStringLiteral("   ") + informado + QStringLiteral("       ") + cadastrado
                            + QStringLiteral("     ") + codigo + QStringLiteral(" - ") + nome,
                        diferentes, QStringLiteral("\n"));
            }
            if (!Valida_CFOP7_com_Venda_Para_EXTERIOR(nota, item))
                return ResultadoValidaItens::Recusado;
            // Nothing returned here is tested, so unlike the calls before and after it this one
            // cannot refuse the note.
            Valida_CFOP5_com_Venda_Para_Dentro_do_Estado(nota, item, letraOperacao);
            if (!Valida_CFOP1_com_Entrada_de_Dentro_do_Estado(nota, item, letraOperacao))
                return ResultadoValidaItens::Recusado;
            // One return item is enough to mark the whole note; once set, the later items are not
            // looked at for this.
            if (!nota.bItemCfopDevolucao)
                nota.bItemCfopDevolucao = Natureza_E_Devolucao(item.CFOP_ITENS);
        }
    }
    if (!diferentes.isEmpty()) {
        const QString tipo = simples ? QStringLiteral("CSOSN") : QStringLiteral("CST");
        const bool outraUF = UF_Empresa(nota) != c.estado.trimmed().toUpper();
        // As in the substitution tax question, RespSim is the first button, &Voltar: it refuses
        // the note, and any other answer accepts all the listed differences together.
        if (ExibeMsg(t("Atenção! Deseja prosseguir mesmo assim?|")
                    + (simples ? QStringLiteral("Os CSOSNs ") : QStringLiteral("Os CSTs "))
                    + t("abaixo estão diferentes do cadastrado para operações ")
                    + (outraUF ? QStringLiteral("INTERESTADUAIS:||") : QStringLiteral("ESTADUAIS:||"))
                    + QStringLiteral("Informado Cadastrado Item |--------- ---------- ---- |") + diferentes,
                tipo + t(" incompatível"), MsgPersonalizada, 16,
                QStringLiteral("&Voltar|Arial|14|$00C1FFC1|ESC|Volte e escolha outro ") + tipo,
                QStringLiteral("&Prosseguir|Arial|14|$009F9FFF|F12|Prosseguir usando os ")
                    + (simples ? QStringLiteral("CSOSNs ") : QStringLiteral("CSTs ")) + QStringLiteral("informados"))
            == RespSim)
            return ResultadoValidaItens::Recusado;
    }
    // The legacy order leaves here, before the nature panel and the totals, so none of the steps
    // below run for it.
    if (legado)
        return Fim_Valida_Itens_Legado(nota, destinatarioConhecido);
    // The first complete pass stops here with the panel open. The confirmation has to set this
    // flag before running the check again, or the panel would just open once more.
    if (!nota.paineis.naturezaConfirmada) {
        nota.paineis.painelAberto = true;
        return ResultadoValidaItens::ConfirmarNatureza;
    }
    // The confirmation is used up, so coming back to the items and leaving them again asks for the
    // nature once more.
    nota.paineis.naturezaConfirmada = false;
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    CalculaImpostosNF(nota);
    AtualizaPesoProdutosNF(nota);
    Muda_Pagina(nota, PaginaFechamento);
    // Any one sign is enough: a state "SP" with a last item of CFOP "7,102" counts as abroad. Only
    // the last item is looked at, and last() has one because an empty list was refused above.
    const bool exterior = c.ufDestinatario.trimmed().toUpper() == QLatin1String("EX")
        || c.estado.trimmed().toUpper() == QLatin1String("EX")
        || nota.itens.last().CFOP_ITENS.trimmed().startsWith(QLatin1Char('7'))
        || c.codigoPais.trimmed().left(4) != QLatin1String("1058");
    // Whatever city code the header had is overwritten, and the user is told after the change, not
    // asked.
    if (exterior) {
        c.codigoCidade = QStringLiteral("0000000");
        ExibeMsg(t("Para sua comodidade, o Código do município do destinatário foi |alterado automaticamente para "
                   "0000000 pois você está fazendo |uma NF para o EXTERIOR"),
            t("CÓDIGO MUNICÍPIO EXTERIOR"), MsgInformacao);
    }
    return ResultadoValidaItens::Totais;
}

} // namespace pellurix::nfe
