/*
 * Judges whether an item's tax codes fit together, derives codes from other data and looks up
 * rates. NAT_OPER lookups first bring the CFOP to its stored form through Cfop_Armazenado, while
 * product and tax lookups add the branch to their condition, either the session's or one the
 * caller names. Answers leave by return value or by a reference parameter, and in the CST/CSOSN
 * check the mode parameter carries an answer back as well. The direction and destination tests on
 * a CFOP share one reading of its first digit, which throws on malformed text.
 */
#include "shared/fiscal/RegrasFiscais.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QRegularExpression>
#include <QStringList>

namespace pellurix {

namespace {
// Reads one column of the CFOP's NAT_OPER row as text. The column name is spliced into the
// statement because SQL cannot bind an identifier, so it has to be a literal from the code; the
// CFOP itself is bound.
QString colunaNatOper(const QString& cfop, const char* coluna)
{
    const QString chave = Cfop_Armazenado(cfop);
    // Text that is no CFOP ends here with an empty result and no query. CST_CSOSN_Compativel_CFOP
    // takes an empty list as "no restriction", so such a CFOP passes that check.
    if (chave.isEmpty())
        return {};
    return Consulta_Valor_SQL(
        QStringLiteral("select N.%1 from NAT_OPER N where N.CODIGO_NATUREZA = ?").arg(QLatin1String(coluna)), { chave })
        .toString();
}

// |101|102|500| reads "101 102 e 500": " e" goes before the last code, whose width (3 or 2) the caller gives.
QString listaLegivel(const QString& lista, int larguraCodigo)
{
    // Drops the outer bars: "|101|102|500|" becomes "101|102|500", 11 characters once the inner
    // bars are spaces.
    QString s = lista.mid(1, lista.size() - 2);
    s.replace(QLatin1Char('|'), QLatin1Char(' '));
    // The cut falls before the space that precedes the last code: 11 - 3 - 1 = 7 keeps "101 102",
    // and the last 4 characters, " 500", follow the " e". A wrong width would split a code. The
    // clamp below keeps a short list from giving left() a negative length.
    const int corte = int(s.size()) - larguraCodigo - 1;
    return s.left(std::max(0, corte)) + QStringLiteral(" e") + s.right(larguraCodigo + 1);
}

// The first character of the trimmed CFOP as a digit; -1 when the CFOP holds no digit. A CFOP that holds
// digits but begins with something else is the callers' error.
int primeiroDigito(const QString& cfop)
{
    // Text without digits, empty text included, leaves here, so t.at(0) below has a character to
    // read. The CFOP tests answer false for the -1.
    if (Somente_Digitos(cfop).isEmpty())
        return -1;
    const QString t = cfop.trimmed();
    if (!ehDigito(t.at(0)))
        throw Erro(QStringLiteral("'") + t.left(1) + QStringLiteral("' is not a valid integer value"));
    return t.at(0).digitValue();
}

// Zero or a negative number stands for the session's branch. The result is text, which the callers
// turn back into an int before binding it.
QString filialOuLogada(int filial)
{
    return QString::number(filial <= 0 ? sessao().iCodigoFilial : filial);
}
} // namespace

// Brings a CFOP to the five-character form used as the key of NAT_OPER. The comma becomes a dot
// first, so one pattern covers "5,102" and "5.102".
QString Cfop_Armazenado(const QString& cfop)
{
    QString t = cfop.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression semPonto(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression comPonto(QStringLiteral("^\\d\\.\\d{1,3}$"));
    if (semPonto.match(t).hasMatch())
        return t.left(1) + QLatin1Char('.') + t.mid(1);
    // A short tail is filled with zeros on the right: "5.1" becomes "5.100". Without the dot four
    // digits are required, so "51" gives an empty result.
    if (comPonto.match(t).hasMatch())
        return t.leftJustified(5, QLatin1Char('0'));
    return {};
}

// Compares the item's code with the list its CFOP keeps in NAT_OPER: CSOSN_VALIDACAO under CRT 1,
// CST_ICMS_VALIDACAO under 2 and 3. The mode is both input and output. "SEM_MSG" is the one value
// tested, so a call with another mode, "JA_EXIBIU" included, asks the user about an incompatible
// code.
bool CST_CSOSN_Compativel_CFOP(QString& modo, const QString& crt, const QString& cst, const QString& csosn,
    const QString& cfop, const QString& /*codigoProduto*/)
{
    // Drops the origin digit, since the lists hold two-digit situations: "060" is looked up as
    // "60". A CST of another length is used as it came.
    const QString cstCurto = cst.trimmed().size() == 3 ? cst.trimmed().mid(1, 2) : cst;
    const bool simples = crt == QLatin1String("1");
    if (!simples && crt != QLatin1String("2") && crt != QLatin1String("3")) {
        // A missing regime is the installation's configuration, not the program's logic: say which setting.
        ExibeMsg(QStringLiteral(u"O regime tributário da empresa (CRT) não está configurado")
                + (crt.trimmed().isEmpty() ? QString() : QStringLiteral(u" corretamente [") + crt + QLatin1Char(']'))
                + QStringLiteral(u".|Configure \"Nota_Fiscal_Eletronica_CRT\" com 1 (Simples Nacional), 2 (Simples "
                                 u"Nacional - excesso de sublimite) ou 3 (Regime Normal).||A compatibilidade do "
                                 u"CST/CSOSN com o CFOP não foi verificada. MSG=19102016185045"),
            QStringLiteral(u"CONFIGURAÇÃO DO REGIME TRIBUTÁRIO"), MsgAviso);
        // An unknown regime leaves no way to choose between CST and CSOSN, so the item is let
        // through after the warning, which appears in "SEM_MSG" mode too.
        return true;
    }
    const QString codigo = simples ? csosn : cstCurto;
    const QString lista = colunaNatOper(cfop, simples ? "CSOSN_VALIDACAO" : "CST_ICMS_VALIDACAO");
    // A CFOP without a list restricts nothing, and a listed code needs no further work. Both leave
    // the mode untouched.
    if (lista.trimmed().isEmpty() || Esta_Na_Lista(codigo, lista))
        return true;
    // The width tells listaLegivel where the last code starts: 3 characters for a CSOSN, 2 for a
    // CST.
    const QString legivel = listaLegivel(lista, simples ? 3 : 2);
    if (modo == QLatin1String("SEM_MSG")) {
        // The caller's mode text is replaced by the allowed codes, so a caller that checks several
        // items has to set "SEM_MSG" again before the next call.
        modo = legivel;
        return false;
    }
    const QString nome = simples ? QStringLiteral("CSOSN") : QStringLiteral("CST");
    QString descricao;
    if (simples)
        Descricao_CSOSN(codigo, descricao);
    else
        Descricao_CST_ICMS(codigo, descricao);
    // The descriptions of the code and of the CFOP are fetched here because just the dialogue
    // shows them; the silent path has already returned.
    const QString classificacao = colunaNatOper(cfop, "CLASSIFICACAO");
    const int resposta = ExibeMsg(nome + QLatin1Char(' ') + codigo + QStringLiteral(u" é incompatível com o CFOP ")
            + cfop + QStringLiteral("||O que deseja fazer?||") + nome + QStringLiteral(u" compatíveis: ") + legivel,
        nome + QStringLiteral(u" incompatível com o CFOP"), MsgPersonalizada, 16,
        QStringLiteral("&Voltar|Arial|14|$009F9FFF|ESC|Volte e escolha outro ") + nome,
        QStringLiteral("&Prosseguir|Arial|14|$00C1FFC1|F12|Prosseguir usando ") + nome + QLatin1Char(' ') + codigo, {},
        {}, QStringLiteral("Arial"),
        nome + QLatin1Char(' ') + codigo + (simples ? QStringLiteral(" .: ") : QStringLiteral(" ....: ")) + descricao
            + QStringLiteral("||CFOP ") + cfop + QStringLiteral(" : ") + classificacao);
    if (resposta == RespNao) { // the second button, Prosseguir
        modo = QStringLiteral("JA_EXIBIU");
        return true;
    }
    // An answer other than Prosseguir counts as going back, and the mode keeps its value.
    return false;
}

// Accepts a three-character CST made of an origin digit 0, 1 or 2 and one of the eleven listed
// situations: "060" passes, "360" and "061" do not. The result is the same whether or not exibir
// asks for the message.
bool Valida_CST_Item(const QString& cst, bool exibir)
{
    const QString c = Retira_Espacos(cst);
    const QString titulo = QStringLiteral("ERRO CST do ITEM");
    // The length is checked first because the origin and the situation are then read by position.
    if (c.size() != 3) {
        if (exibir)
            ExibeMsg(QStringLiteral(u"CST do item deve ter 3 números !"), titulo, MsgErro);
        return false;
    }
    static const QStringList situacoes = QStringLiteral("00,10,20,30,40,41,50,51,60,70,90").split(QLatin1Char(','));
    const bool origemValida = c.at(0) == QLatin1Char('0') || c.at(0) == QLatin1Char('1') || c.at(0) == QLatin1Char('2');
    if (origemValida && situacoes.contains(c.mid(1)))
        return true;
    if (exibir)
        ExibeMsg(QStringLiteral(u"CST inexistente.  O primeiro carater do CST tem que estar entre 0, 1 ou 2. E os "
                                u"dois últimos caracteres do CST tem que estar entre 00, 10, 20, 30, 40, 41, 50, 51, "
                                u"60, 70, 90 !"),
            titulo, MsgErro);
    return false;
}

// Looks for one contradiction: CFOP 5405 with CST "000" and a zero rate, a fully taxed item
// without tax. Other combinations pass. Operation, document and item serve the message alone.
bool Valida_CFOP_CST_Aliq_ICMS(const QString& operacao, const QString& documento, const QString& item,
    const QString& cfop, const QString& cst, const Decimal& aliquota, const QString& modo)
{
    // The CFOP is reduced to digits, so "5,405" and "5.405" count too. The CST is compared whole
    // and needs its origin digit: "00" would not match.
    if (!(Somente_Digitos(cfop) == QLatin1String("5405") && cst == QLatin1String("000") && aliquota.isZero()))
        return true;
    if (modo == QLatin1String("MOSTRAR_MENSAGEM"))
        ExibeMsg(QStringLiteral("Há uma incompatibilidade entre CFOP / CST / Aliq ICMS, para o item de código [") + item
                + QStringLiteral("] Operaçao : [") + operacao + QStringLiteral(u"] NÚMERO DOCUMENTO : [") + documento
                + QLatin1Char(']'),
            QStringLiteral("INCOMPATIBILIDADE DE CFOP/CST/ALIQ ICMS."), MsgErro);
    return false;
}

// Picks the sale CFOP of an NFC-e item from its tax code. A code in the list gives 5102 and one
// outside it 5405: under CRT 3 a CST "00" gives 5102 and "60" gives 5405. An empty code is not
// told apart from an unlisted one.
void CFOP_NFCe_Por_Tributacao(const QString& crt, const QString& cst, const QString& csosn, QString& cfop)
{
    const bool normal = crt == QLatin1String("3")
        ? Esta_Na_Lista(cst, QStringLiteral(u"¦00¦20¦40¦41¦50¦51¦90¦"))
        : Esta_Na_Lista(csosn, QStringLiteral(u"¦101¦102¦103¦300¦400¦500¦900¦"));
    cfop = normal ? QStringLiteral("5102") : QStringLiteral("5405");
}

// One sign out of three is enough: the product's flag for the session's branch, the CFOP's flag in
// NAT_OPER, or a tax code that implies FCP. A "0" in either table therefore does not switch FCP
// off for an item with CST "10".
bool Incide_FCP(const QString& natureza, const QString& codigoProduto, const QString& cstOuCsosn)
{
    const QString produto = MostraCampo_Txt(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"),
        codigoProduto, QStringLiteral("INCIDE_FCP"),
        Condicao(QStringLiteral(" AND CODIGO_FILIAL = ?"), { sessao().iCodigoFilial }));
    const QString cfop = colunaNatOper(natureza, "INCIDE_FCP");
    // Codes are compared whole, so a CST has to arrive as two digits: "10" is found, "010" is not.
    // CSOSN codes have three.
    static const QStringList comFcp = QStringLiteral("10,30,70,90,201,202,203,900").split(QLatin1Char(','));
    return produto == QLatin1String("1") || cfop == QLatin1String("1") || comFcp.contains(cstOuCsosn);
}

// Fills both rates from one table with one statement run twice. A destination state's internal
// rate is kept as a row whose origin and destination are the same, so for SP to BA the first query
// asks for BA to BA and the second for SP to BA. Both outputs are assigned on each call, so
// earlier values do not survive.
void Busca_Aliquotas_ICMS_Interestaduais(
    const QString& ufOrigem, const QString& ufDestino, Decimal& aliquotaInterna, Decimal& aliquotaInterestadual)
{
    const QString sql = QStringLiteral("SELECT A.ALIQ_INTERESTADUAL FROM ALIQ_ICMS_INTERESTADUAIS A "
                                       "WHERE A.UF_ORIGEM = ? AND A.UF_DESTINO = ?");
    QSqlQuery interna = Executa_Select(sql, { ufDestino, ufDestino });
    // Without a row the internal rate stays zero, and no substitute follows, unlike the interstate
    // rate below.
    aliquotaInterna = interna.next() ? decimalDoCampo(interna, 0) : Decimal();
    QSqlQuery interestadual = Executa_Select(sql, { ufOrigem, ufDestino });
    aliquotaInterestadual = interestadual.next() ? decimalDoCampo(interestadual, 0) : Decimal();
    // No pair of states is taxed at 0 %: a pair the table lacks takes the law's rate.
    if (aliquotaInterestadual.isZero())
        aliquotaInterestadual = aliquotaInterestadualPorLei(ufOrigem, ufDestino);
}

// Compares the two states by region, after trimming and putting them in capitals. SP to BA gives
// 7, SP to ES also 7, BA to SP 12 and SP to RJ 12.
Decimal aliquotaInterestadualPorLei(const QString& ufOrigem, const QString& ufDestino)
{
    static const QStringList estados = QStringLiteral(
        "AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO")
                                           .split(QLatin1Char(' '));
    // ES is left out on purpose: as a destination it takes the 7 % rate, and as an origin it sends
    // at 12 %.
    static const QStringList sulSudesteSemES
        = QStringLiteral("PR RS SC MG RJ SP").split(QLatin1Char(' '));
    const QString origem = ufOrigem.trimmed().toUpper();
    const QString destino = ufDestino.trimmed().toUpper();
    // "EX" is not in the list, so a foreign end gives zero, as do an unknown state and a pair
    // within one state.
    if (origem == destino || !estados.contains(origem) || !estados.contains(destino))
        return {};
    return sulSudesteSemES.contains(origem) && !sulSudesteSemES.contains(destino) ? Decimal(7) : Decimal(12);
}

// Tests the origin digit alone, not a whole CST: "1" is imported, "100" is not. The rate that goes
// with a true answer comes from aliquotaInterestadualImportados.
bool origemImportada(const QString& origem)
{
    const QString o = origem.trimmed();
    return o == QLatin1String("1") || o == QLatin1String("2") || o == QLatin1String("3") || o == QLatin1String("8");
}

Decimal aliquotaInterestadualImportados()
{
    return Decimal(4);
}

// Reads a tax code's rate for the session's branch. An empty value becomes zero, so the caller
// cannot tell a missing rate from a recorded 0 %.
Decimal Aliquota_Tributo(const QString& codigoTributo)
{
    const QString valor = MostraCampo_Txt(QStringLiteral("TRIBUTOS"), QStringLiteral("CODIGO"), codigoTributo,
        QStringLiteral("IMPOSTO"), Condicao(QStringLiteral(" AND CODIGO_FILIAL = ?"), { sessao().iCodigoFilial }));
    return valor.isEmpty() ? Decimal() : Valor_Texto_Para_Float(valor);
}

// The contributor's rate, kept in a table of its own. Here the caller can name the branch; zero or
// less means the session's. Empty values become zero as in Aliquota_Tributo.
Decimal Aliquota_ICMS_Contribuinte(int filial, const QString& codigoTributo)
{
    const QString valor = MostraCampo_Txt(QStringLiteral("ALIQ_ICMS"), QStringLiteral("CODIGO_TRIBUTO_CONTRIB"),
        codigoTributo, QStringLiteral("ALIQUOTA_CONTRIB"),
        Condicao(QStringLiteral(" AND CODIGO_FILIAL = ?"), { filialOuLogada(filial).toInt() }));
    return valor.isEmpty() ? Decimal() : Valor_Texto_Para_Float(valor);
}

// Finds which tax code a product uses in a branch, with separate columns for contributors and for
// others. The contributor code is the key Aliquota_ICMS_Contribuinte looks up, so the two calls
// need the same branch.
void Codigo_Tributo_Produto(bool contribuinte, const QString& codigoProduto, int filial, QString& codigoTributo)
{
    codigoTributo = MostraCampo_Txt(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"), codigoProduto,
        contribuinte ? QStringLiteral("CODIGO_TRIBUTO_CONTRIBUINT") : QStringLiteral("CODIGO_TRIBUTO"),
        Condicao(QStringLiteral(" AND CODIGO_FILIAL = ?"), { filialOuLogada(filial).toInt() }));
}

// Chooses between reduced and full taxation for a product of the session's branch. A reduction of
// 33.33 gives "020"; an empty, zero or negative one gives "000". The origin digit is fixed at 0 in
// both, so a caller with imported goods has to set it afterwards.
void CST_Produto_Por_Reducao_BC(const QString& codigoProduto, QString& cst)
{
    const QString reducao = MostraCampo_Txt(QStringLiteral("PRODUTOS_TRIB"), QStringLiteral("CODIGO_PRODUTO"),
        codigoProduto, QStringLiteral("PERCENT_REDUC_BC_ICMS"),
        Condicao(QStringLiteral(" AND CODIGO_FILIAL = ?"), { sessao().iCodigoFilial }));
    const bool reduz = !reducao.isEmpty() && Valor_Texto_Para_Float(reducao) > Decimal();
    cst = reduz ? QStringLiteral("020") : QStringLiteral("000");
}

// First digits 1 to 3 are entries and 5 to 7 exits. 0, 4, 8 and 9 belong to neither, so a false
// answer here does not prove an exit.
bool CFOP_E_Entrada(const QString& cfop)
{
    const int d = primeiroDigito(cfop);
    return d >= 1 && d <= 3;
}

bool CFOP_E_Saida(const QString& cfop)
{
    const int d = primeiroDigito(cfop);
    return d >= 5 && d <= 7;
}

// The destination tests pair an entry digit with the exit digit four above it: 1 and 5 within the
// state, 2 and 6 between states, 3 and 7 abroad. Like the direction tests, they throw when the
// CFOP holds digits but starts with another character.
bool CFOP_Dentro_Estado(const QString& cfop)
{
    const int d = primeiroDigito(cfop);
    return d == 1 || d == 5;
}

bool CFOP_Fora_Estado(const QString& cfop)
{
    const int d = primeiroDigito(cfop);
    return d == 2 || d == 6;
}

bool CFOP_Exterior(const QString& cfop)
{
    const int d = primeiroDigito(cfop);
    return d == 3 || d == 7;
}

// Builds the text in two steps, direction first and place second. With UF "GO", "Venda" and CFOP
// 5102 give "Venda - Saída em Goiás".
void Descricao_Complementar_CFOP(const QString& cfop, const QString& descricao, QString& texto)
{
    texto.clear();
    const QString primeiro = cfop.trimmed().left(1);
    if (primeiro.isEmpty())
        return;
    // Stricter than primeiroDigito: text with no digit at all, such as "abc", throws here instead
    // of counting as no CFOP.
    if (!ehDigito(primeiro.at(0)))
        throw Erro(QStringLiteral("'") + primeiro + QStringLiteral("' is not a valid integer value"));
    const int d = primeiro.at(0).digitValue();
    if (d >= 1 && d <= 3)
        texto = descricao + QStringLiteral(" - Entrada");
    else if (d >= 5 && d <= 7)
        texto = descricao + QStringLiteral(u" - Saída");
    else
        return;
    const QString uf = Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-UF"));
    if (d == 1 || d == 5)
        texto += QLatin1Char(' ') + Nome_Estado_Com_Preposicao(uf, true);
    else if (d == 2 || d == 6)
        texto += uf == QLatin1String("DF") ? QStringLiteral(" fora do Distrito Federal")
                                           : QStringLiteral(" fora de ") + Nome_Estado_Com_Preposicao(uf, false);
    else
        texto += QStringLiteral(" para o Exterior");
}

// Looks the nature up by its full text after trimming and lower-casing: " PIX " gives "17", while
// "pix loja" matches no row and gives "99". New entries in the table must be in lower case or they
// cannot match.
QString Forma_Pagamento_Natureza(const QString& natureza)
{
    static const struct {
        const char* natureza;
        const char* tPag;
    } kTabela[] = { { "dinheiro", "01" }, { "cheque", "02" }, { "cheq pre", "02" }, { "cheq vista", "02" },
        { "chq c/cons.", "02" }, { "cartao cre", "03" }, { "cartao deb", "04" }, { "carne", "05" },
        { "promissoria", "05" }, { "acumulativo", "05" }, { "ticket", "11" }, { "boleto", "15" }, { "pix", "17" } };
    const QString n = natureza.trimmed().toLower();
    for (const auto& t : kTabela)
        if (n == QLatin1String(t.natureza))
            return QString::fromLatin1(t.tPag);
    return QStringLiteral("99");
}

// Stops at the first matching item. "5,929" is compared as "5929" on a copy, so the caller's list
// is unchanged; an empty list gives false.
bool Possui_Item_CFOP_Cupom_Fiscal(const QStringList& cfopsDosItens)
{
    for (const QString& cfop : cfopsDosItens) {
        const QString semVirgula = QString(cfop).remove(QLatin1Char(','));
        if (semVirgula == QLatin1String("5929") || semVirgula == QLatin1String("6929"))
            return true;
    }
    return false;
}

} // namespace pellurix
