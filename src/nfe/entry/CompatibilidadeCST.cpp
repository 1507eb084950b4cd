/*
 * Validates the CST or CSOSN of NF items against their CFOP's nature, the recipient, the ICMS rate
 * and the fiscal benefit, and offers corrections. The item in the editor or the whole item list is
 * first copied into one common form, so the same four rules serve both modes. Each rule gathers
 * its failures in its own record, and the boxes are shown afterwards, one per failing rule. The
 * answer goes back by throwing AbortoSilencioso, writes the suggested values into the NF, or goes
 * on unchanged. A list that got through is remembered by a signature, which spares the user the
 * same questions until the data changes.
 */
#include "nfe/entry/CompatibilidadeCST.h"

#include "nfe/entry/ColunasCadastroNF.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/ItensNF.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// "|00|10|20|" reads "00 10 e 20"; the last code is 2 (CST) or 3 (CSOSN) characters long.
QString textoCompativeis(const QString& lista, bool csosn)
{
    // The outer bars go first, whatever characters they are, so the caller must pass a list with a
    // separator at both ends. Anything shorter than two characters gives an empty text.
    QString texto = lista.size() >= 2 ? lista.mid(1, lista.size() - 2) : QString();
    texto.replace(QLatin1Char('|'), QLatin1Char(' '));
    texto.replace(QChar(0xA6), QLatin1Char(' '));
    const int ultimo = csosn ? 3 : 2;
    // For "00 10 20" (8 characters) and a CST, the position is 8 - 2 - 1 = 5, just before the last
    // blank, giving "00 10 e 20". The lower bound keeps the position from going negative on short
    // texts.
    texto.insert(std::max<qsizetype>(0, texto.size() - ultimo - 1), QStringLiteral(" e"));
    return texto;
}

// One item as the rules see it.
struct ItemAvaliado {
    int linha = -1; // position in the items (DATASET)
    QString sequencia; // "001"
    QString chave; // product code (ITEM) or the sequence (DATASET)
    QString codigo; // CSOSN or the two CST digits
    QString cfop;
    QString aliquotaTexto;
    Decimal aliquota;
    QString beneficio;
};

// What one rule found over the items examined. chaves and correcoes grow together, entry i of one
// belonging to entry i of the other. An empty tabela means that the rule found nothing to report.
// informado and cfop are set for each item the rule examines, failing or not, so they end with the
// last one.
struct Regra {
    QString tabela;
    QStringList chaves;
    QStringList correcoes;
    QString compativeis; // of the last item examined
    QString informado;
    QString cfop;
    QString aliquotaInformada;
    QString aliquotaSugerida;
    QString correcaoHint; // the corrections of the hint
};

// Column titles of the detail table, one layout per rule; rule 4 uses the default, having no
// correction column. The widths go with the blanks used when the rows are built, so change both
// together.
QString cabecalho(int regra, bool csosn)
{
    const QString colunaTipo = csosn ? t("¦CSOSN¦ ") : t("¦CST¦  ");
    switch (regra) {
    case 1:
        return t("¦ITEM¦ ¦CFOP¦  ") + colunaTipo + t("¦CORRIGIR P/¦ ¦COMPATÍVEIS¦") + QLatin1Char('\n')
            + QStringLiteral("------ ------ ------- ------------- -------------");
    case 2:
        return t("¦ITEM¦ ¦CFOP¦  ") + colunaTipo + t("¦CORRIGIR P/¦ ¦COMPATÍVEIS COM NÃO CONTRIBUINTE¦")
            + QLatin1Char('\n')
            + QStringLiteral("------ ------ ------- ------------- --------------------------------");
    case 3:
        return t("¦ITEM¦ ¦CFOP¦  ¦CST¦  ¦ALIQ.INF.¦ ¦CORRIGIR P/¦") + QLatin1Char('\n')
            + QStringLiteral("------ ------ ------- ----------- ------------");
    default:
        return t("¦ITEM¦ ¦CFOP¦  ¦CST¦  ") + QLatin1Char('\n') + QStringLiteral("------ ------ ------- ");
    }
}

void acrescenta(
    Regra& r, int numero, bool csosn, const ItemAvaliado& item, const QString& linha, const QString& correcao)
{
    // The titles are laid down with the first failure, which keeps tabela empty for a rule that
    // passes.
    if (r.tabela.isEmpty())
        r.tabela = cabecalho(numero, csosn);
    r.tabela += QLatin1Char('\n') + linha;
    r.chaves << item.chave;
    r.correcoes << correcao;
    Concatena_Com_Separador(correcao, r.correcaoHint, QStringLiteral(", "));
}

// Joins the values the rules judge into one text: each item's order, CFOP, codes, rate and
// benefit, plus the recipient's registration, document and the CRT. Editing one of them, or
// adding, removing or moving an item, gives a different text and so a new validation. A field that
// a new rule depends on has to be added here too.
QString assinatura(const NotaEntrada& nota)
{
    QString s;
    for (const ItemNF& i : nota.itens)
        s += QString::number(i.ORDEM) + QLatin1Char('|') + i.CFOP_ITENS + QLatin1Char('|') + i.SITUACAO_TRIB
            + QLatin1Char('|') + i.CSOSN + QLatin1Char('|') + i.ALIQUOTA_ICMS.toString() + QLatin1Char('|')
            + i.BENEFICIO_FISC + QLatin1Char('\n');
    return s + nota.cab.inscEstRg + QLatin1Char('|') + nota.cab.cnpjCpf + QLatin1Char('|') + nota.cab.crt;
}

// Two decimals, for display; a suggested rate in this format is later read back by
// StrToFloatLocal, so the two must agree on the separators.
QString formata(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

} // namespace

ColunasCodigo Colunas_Codigo_Operacao(const QString& tipo, const QString& codigo, const QString& cfop)
{
    // "CSOSN" does not contain "CST", so this tells the two kinds apart; a text holding both names
    // counts as CST.
    const bool cst = tipo.contains(QLatin1String("CST"));
    const QString sugestao = Coluna_Natureza(cfop, cst ? "CST_ICMS_SUGESTAO" : "CSOSN_SUGESTAO");
    const QString validacao = Coluna_Natureza(cfop, cst ? "CST_ICMS_VALIDACAO" : "CSOSN_VALIDACAO");
    ColunasCodigo c;
    c.sugerido = Esta_Na_Lista(codigo, sugestao) ? QStringLiteral("SIM") : t("NÃO");
    c.compativel = Esta_Na_Lista(codigo, validacao) ? t("Compatível com") : t("Incompatível com");
    // A code that is not registered, or has another kind, leaves the recipient column empty.
    const QString ctb = Coluna_CSOSN_CST(codigo, "TIPO_CTB");
    if (ctb == QLatin1String("CTB"))
        c.destinatario = QStringLiteral("Contribuinte");
    else if (ctb == QLatin1String("CTB_NCTB"))
        c.destinatario = t("Contrib. e Não Contrib.");
    else if (ctb == QLatin1String("NCTB"))
        c.destinatario = t("Não Contrib.");
    return c;
}

void Monta_Mensagem_Validacao(
    ModoValidacaoCST modo, int regra, const ValoresMensagemCST& v, QString& detalhe, QString& mensagem)
{
    // Keys of the message texts: the row is the rule minus one, the column is 0 for the editor's
    // item and 1 for the whole list.
    static const char* const codigos[4][2] = {
        { "CSOSN_CST_COMPATIVEL_CFOP_ITEM", "CSOSN_CST_COMPATIVEL_CFOP_DATASET" },
        { "CSOSN_CST_COMPATIVEL_CONTRIB_ITEM", "CSOSN_CST_COMPATIVEL_CONTRIB_DATASET" },
        { "CST_COMPATIVEL_ALIQ_ICMS_ITEM", "CST_COMPATIVEL_ALIQ_ICMS_DATASET" },
        { "CST_CODIGO_BENEFICIO_FISCAL_ITEM", "CST_CODIGO_BENEFICIO_FISCAL_DATASET" },
    };
    mensagem.clear();
    detalhe.clear();
    // Outside 1 to 4 there is no row in the table; both texts stay empty.
    if (regra < 1 || regra > 4)
        return;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT MENSAGEM, DETALHE FROM MENSAGENS WHERE CODIGO = ?"),
        { QString::fromLatin1(codigos[regra - 1][modo == ModoValidacaoCST::Item ? 0 : 1]) });
    if (q.next()) {
        mensagem = textoDoCampo(q, 0);
        detalhe = textoDoCampo(q, 1);
    } else {
        // An installation without the texts still tells what is wrong and where.
        mensagem = t("<sCSOSN_CST> <sCSOSN_CST_Informado> incompatível com o CFOP <sCFOP_Informado>.");
        detalhe = QStringLiteral("<sItensDetalhes>");
    }
    // The closing ">" is part of each mark, so replacing "<sCSOSN_CST>" does not touch
    // "<sCSOSN_CST_Informado>". Marks a text does not use are simply not found.
    const QList<std::pair<const char*, QString>> marcas { { "<sCSOSN_CST>", v.tipo },
        { "<sCSOSN_CST_Informado>", v.informado }, { "<sCSOSN_CST_Compativeis>", v.compativeis },
        { "<sCFOP_Informado>", v.cfop }, { "<sItensDetalhes>", v.tabela },
        { "<sAliqICMS_Informada>", v.aliquotaInformada }, { "<sAliqICMS_Sugerida>", v.aliquotaSugerida },
        { "<sItemSequencia>", v.sequencia }, { "<sItemNome>", v.nomeItem }, { "<sPessoa_Contribuinte>", v.pessoa } };
    for (const auto& [marca, valor] : marcas) {
        mensagem.replace(QString::fromLatin1(marca), valor);
        detalhe.replace(QString::fromLatin1(marca), valor);
    }
}

bool Valida_CST_CSOSN_Pela_NatOper(NotaEntrada& nota, ModoValidacaoCST modo, const std::function<void()>& abrirEditor)
{
    const bool dataset = modo == ModoValidacaoCST::Dataset;
    // Nothing the signature covers has changed since the last completed run, so the list is
    // accepted without asking again. The editor's item is checked on each call.
    if (dataset && nota.paineis.itensValidadosNatOper && nota.paineis.assinaturaItensValidados == assinatura(nota))
        return true;
    const bool csosn = Regime_Simples(nota);
    const QString tipo = csosn ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    const CabecalhoNF& c = nota.cab;
    const QString documento = Somente_Digitos(c.cnpjCpf);
    // A contributor here needs both a state registration and a 14-digit document (CNPJ). A
    // registration together with an 11-digit CPF still counts as a non-contributor.
    const bool contribuinte = !c.inscEstRg.trimmed().isEmpty() && documento.size() == 14;

    // The items as the rules read them.
    QList<ItemAvaliado> itens;
    if (dataset) {
        for (int i = 0; i < nota.itens.size(); ++i) {
            const ItemNF& it = nota.itens.at(i);
            ItemAvaliado a;
            a.linha = i;
            // Order 7 becomes "007"; the correction step turns it back into 7 to find the item.
            a.sequencia = QStringLiteral("%1").arg(it.ORDEM, 3, 10, QLatin1Char('0'));
            a.chave = a.sequencia;
            // The CST's first character is dropped, so "060" is judged as "60"; a CSOSN is used
            // whole.
            a.codigo = csosn ? it.CSOSN.trimmed() : it.SITUACAO_TRIB.trimmed().mid(1, 2);
            a.cfop = it.CFOP_ITENS.trimmed();
            a.aliquota = it.ALIQUOTA_ICMS;
            a.aliquotaTexto = formata(it.ALIQUOTA_ICMS);
            a.beneficio = it.BENEFICIO_FISC.trimmed();
            itens << a;
        }
    } else {
        const EditorItemNF& e = nota.editor;
        ItemAvaliado a;
        // A new item is shown with the number it would get at the end of the list; one being
        // altered keeps its own. iRegistroItemEmEdicao counts from 1, hence the range test and the
        // minus one.
        int ordem = int(nota.itens.size()) + 1;
        if (nota.sModoEdicaoItem == QLatin1String("ALTERANDO_ITEM") && nota.iRegistroItemEmEdicao >= 1
            && nota.iRegistroItemEmEdicao <= nota.itens.size())
            ordem = nota.itens.at(nota.iRegistroItemEmEdicao - 1).ORDEM;
        a.sequencia = QStringLiteral("%1").arg(ordem, 3, 10, QLatin1Char('0'));
        a.chave = e.codigo.trimmed();
        a.codigo = csosn ? e.csosn.trimmed() : e.cst.trimmed().mid(1, 2);
        // On pages 0 and 1 the CFOP comes from the button panel, the typed one before the
        // suggested one; from page 2 on it comes from the editor.
        a.cfop = nota.pagina < 2
            ? (nota.botoes.edCFOP.trimmed().isEmpty() ? nota.botoes.edCFOPSug.trimmed() : nota.botoes.edCFOP.trimmed())
            : e.cfop.trimmed();
        a.aliquotaTexto = e.aliquotaICMS;
        // The typed text is kept for the table, while the comparisons use the parsed number.
        a.aliquota = StrToFloatLocal(e.aliquotaICMS);
        a.beneficio = e.beneficio.trimmed();
        itens << a;
    }

    Regra regras[4];
    const char* colunaValidacao = csosn ? "CSOSN_VALIDACAO" : "CST_ICMS_VALIDACAO";
    const char* colunaSugestao = csosn ? "CSOSN_SUGESTAO" : "CST_ICMS_SUGESTAO";
    const QString espacoCompativeis = csosn ? QStringLiteral("      ") : QStringLiteral("         ");
    QString naoContribuintes;
    // The codes a non-contributor may receive do not depend on the item, so they are read once
    // before the loop, and not at all for a contributor.
    if (!contribuinte) {
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT LIST(CODIGO,' ') FROM CSOSN_CST WHERE TIPO = ? AND "
                                                    "TIPO_CTB IN ('CTB_NCTB','NCTB') "),
            { tipo });
        naoContribuintes = q.next() ? textoDoCampo(q, 0).trimmed() : QString();
    }
    for (const ItemAvaliado& item : itens) {
        const QString validacao = Coluna_Natureza(item.cfop, colunaValidacao);
        const QString sugestao = Coluna_Natureza(item.cfop, colunaSugestao);
        // The first code of the suggestion list is the correction: "|102|400|" gives "102" and,
        // for a CST, "|00|20|" gives "00".
        const QString correcao = sugestao.mid(1, csosn ? 3 : 2);
        const QString inicio
            = item.sequencia + QStringLiteral("    ") + item.cfop + QStringLiteral("    ") + item.codigo;
        // Rule 1: the code is one the CFOP accepts (a nature without a list accepts none: its CFOP must be
        // set up before it is used; the demo natures carry their lists).
        if (!item.cfop.isEmpty()) {
            Regra& r = regras[0];
            r.informado = item.codigo;
            r.cfop = item.cfop;
            const QString compativeis = textoCompativeis(validacao, csosn);
            // The message gets the list as stored when all items are checked, and the readable
            // form for a single item; the table row uses the readable form in both modes.
            r.compativeis = dataset ? validacao : compativeis;
            if (!Esta_Na_Lista(item.codigo, validacao))
                acrescenta(r, 1, csosn, item,
                    inicio + QStringLiteral("         ") + correcao + espacoCompativeis + compativeis, correcao);
        }
        // Rule 2: a non-contributor receives no contributor-only code.
        if (!contribuinte) {
            Regra& r = regras[1];
            r.informado = item.codigo;
            r.cfop = item.cfop;
            // The database list has no outer separators, so bars are added for textoCompativeis to
            // strip; without them the first and last digits would be lost.
            const QString compativeis = textoCompativeis(QLatin1Char('|') + naoContribuintes + QLatin1Char('|'), csosn);
            r.compativeis = dataset ? naoContribuintes : compativeis;
            // Just the kind "CTB" is refused; a code missing from the register has an empty kind
            // and passes this rule.
            if (Coluna_CSOSN_CST(item.codigo, "TIPO_CTB") == QLatin1String("CTB"))
                acrescenta(r, 2, csosn, item,
                    inicio + QStringLiteral("         ") + correcao
                        + (csosn ? QStringLiteral("      ") : QStringLiteral("          ")) + compativeis,
                    correcao);
        }
        // The last two rules read CST columns, so a CSOSN item ends here.
        if (csosn)
            continue;
        // Rule 3: the ICMS rate the CST's kind asks for.
        {
            Regra& r = regras[2];
            r.informado = item.codigo;
            r.cfop = item.cfop;
            r.aliquotaInformada = item.aliquotaTexto;
            const QString kind = Coluna_CSOSN_CST(item.codigo, "TIPO_ALIQ_ICMS");
            QString corrige;
            // Two cases fail: a rate above zero where the kind is ZERO, corrected to "0,00", and a
            // zero rate where it is OBRIGATORIO, corrected to the suggested rate. Any other kind
            // leaves corrige empty, which means the item passes.
            if (kind != QLatin1String("OPCIONAL")) {
                if (item.aliquota > Decimal() && kind == QLatin1String("ZERO"))
                    corrige = QStringLiteral("0,00");
                else if (item.aliquota.isZero() && kind == QLatin1String("OBRIGATORIO"))
                    corrige = formata(
                        Aliquota_ICMS_Sugerida(nota, UF_Empresa(nota), c.estado, QLatin1Char('0') + item.codigo));
            }
            if (!corrige.isEmpty()) {
                r.aliquotaSugerida = corrige;
                acrescenta(r, 3, csosn, item,
                    inicio + QStringLiteral("      ") + item.aliquotaTexto + QStringLiteral("         ") + corrige,
                    corrige);
            }
        }
        // Rule 4: a fiscal benefit code where the CST asks for one.
        {
            Regra& r = regras[3];
            r.informado = item.codigo;
            r.cfop = item.cfop;
            // The previous screen asks about the product's code on the item's save instead.
            if (!nota.politica.perguntaBeneficioFiscalDoProduto
                && Coluna_CSOSN_CST(item.codigo, "BENEF_FISC_NA_VENDA") == QLatin1String("SIM")
                && item.beneficio.isEmpty())
                acrescenta(r, 4, csosn, item, inicio, QString());
        }
    }

    // An 11-digit document (CPF) is named a natural person before the state registration is looked
    // at.
    const QString pessoa = documento.size() == 11 ? t("PESSOA FÍSICA")
        : !c.inscEstRg.trimmed().isEmpty()        ? t("CONTRIBUINTE DO ICMS")
                                                  : t("NÃO CONTRIBUINTE DO ICMS");
    const QString voltar = QStringLiteral("&Voltar|Arial|14|$009F9FFF|ESC|")
        + (csosn ? QStringLiteral("Volte e escolha outro CSOSN") : QStringLiteral("Volte e escolha outros CST"));
    // All tables were built before the first box, so a correction accepted for one rule does not
    // alter what the later rules report.
    for (int n = 1; n <= 4; ++n) {
        Regra& r = regras[n - 1];
        if (r.tabela.trimmed().isEmpty())
            continue;
        ValoresMensagemCST v;
        v.tipo = tipo;
        v.informado = r.informado;
        v.compativeis = n <= 2 ? r.compativeis : QString();
        v.cfop = r.cfop;
        v.tabela = r.tabela;
        // The rates come from the third rule's record whatever the rule, as it is the one that
        // fills them; for a CSOSN they stay empty.
        v.aliquotaInformada = regras[2].aliquotaInformada;
        v.aliquotaSugerida = regras[2].aliquotaSugerida;
        if (!dataset && n == 4) {
            v.sequencia = itens.first().sequencia;
            v.nomeItem = nota.editor.nome;
        }
        v.pessoa = pessoa;
        QString detalhe;
        QString mensagem;
        Monta_Mensagem_Validacao(modo, n, v, detalhe, mensagem);
        const QString corrigir = n <= 3 ? QStringLiteral("&Corrigir|Arial|14|$00FFDBAE|F9|")
                + (csosn ? QStringLiteral("Corrigir CSOSN para ") + r.correcaoHint
                         : QStringLiteral("Corrigir CST com Sugeridos"))
                                        : QString();
        const QString prosseguir = QStringLiteral("&Prosseguir|Arial|14|$00C1FFC1|F12|")
            + (csosn ? QStringLiteral("Prosseguir usando CSOSN ") + r.informado
                     : QStringLiteral("Prosseguir usando CST informado"));
        const int resposta = ExibeMsg(mensagem, tipo + t(" incompatível"), MsgPersonalizada, 16, voltar, corrigir,
            prosseguir, QString(), QStringLiteral("Arial"), detalhe);
        // RespSim is the go back button. The editor opens just for a single item, for the first
        // three rules and when the caller gave a callback. The exception then leaves the caller's
        // operation; corrections already accepted for earlier rules stay in the NF, and no new
        // signature is recorded.
        if (resposta == RespSim) {
            if (!dataset && n <= 3 && abrirEditor)
                abrirEditor();
            throw AbortoSilencioso();
        }
        // Any answer but RespNao, the correct button, keeps the values as informed and moves on to
        // the next rule.
        if (resposta != RespNao || n > 3)
            continue;
        // Corrections are paired with items by position, so lists of different lengths cannot be
        // applied; the user is told and the validation ends as accepted.
        if (r.chaves.size() != r.correcoes.size()) {
            ExibeMsg(t("Erro durante a correção. O sistema prosseguirá com os dados que foram informados.||"
                       "MSG-03102023085933"),
                t("Erro Correção"), MsgAviso);
            return true;
        }
        for (int i = 0; i < r.chaves.size(); ++i) {
            const QString corrige = r.correcoes.at(i).trimmed();
            if (!dataset) {
                EditorItemNF& e = nota.editor;
                // The third rule corrects the rate, the first two the code. A CST keeps its first
                // character: "160" corrected to "00" becomes "100".
                if (n == 3)
                    e.aliquotaICMS = corrige;
                else if (csosn)
                    e.csosn = corrige;
                else
                    e.cst = e.cst.left(1) + corrige;
                continue;
            }
            // Items are found by their ORDEM and not by their position in the list; the first
            // match takes the correction and ends the search.
            const int ordem = r.chaves.at(i).trimmed().toInt();
            for (ItemNF& it : nota.itens) {
                if (it.ORDEM != ordem)
                    continue;
                if (n == 3)
                    it.ALIQUOTA_ICMS = StrToFloatLocal(corrige);
                else if (csosn)
                    it.CSOSN = corrige;
                else
                    it.SITUACAO_TRIB = it.SITUACAO_TRIB.left(1) + corrige;
                break;
            }
        }
    }
    // The signature is taken after the corrections, so it describes the items as they now stand.
    // Codes the user chose to keep are covered as well, and are not asked about again until
    // something in the signature changes.
    if (dataset) {
        nota.paineis.itensValidadosNatOper = true;
        nota.paineis.assinaturaItensValidados = assinatura(nota);
    }
    return true;
}

} // namespace pellurix::nfe
