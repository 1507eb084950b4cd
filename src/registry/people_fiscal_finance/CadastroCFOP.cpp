/*
 * Validates, saves, deletes and reads the fiscal operation codes (CFOP) in NAT_OPER, and supplies
 * the choice lists of their form. Codes are typed and shown with a comma but stored with a dot, so
 * lookups convert them first and reading converts them back. Valida_CFOP normalises the record and
 * is meant to run before Grava_CFOP, which checks nothing itself. Saving and deleting write the
 * row and its audit entry in one unit of work. Lists of codes and filter words are kept in single
 * columns as text between bars, such as |00|20|.
 */
#include "registry/people_fiscal_finance/CadastroCFOP.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/SituacaoTributaria.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace pellurix {

namespace {
const QString kTabela = QStringLiteral("NAT_OPER");
const QString kTituloValidacao = QStringLiteral(u"VALIDAÇÃO DE CADASTRO");
const QString kNenhum = QStringLiteral("9,999");

Aviso erro(const QString& texto, const QString& titulo, const QString& foco = {})
{
    return Aviso { texto, titulo, 3, foco };
}

// Stops the record just as erro does when Valida_CFOP returns it; the fixed title and the kind of
// notice are what differ.
Aviso informacao(const QString& texto, const QString& foco)
{
    return Aviso { texto, kTituloValidacao, 2, foco };
}

// 9,999 is typed to say that there is no related CFOP. Comparing digits alone accepts it with a
// comma, with a dot or without either, and the checks on related codes then skip the field.
bool semRelacionado(const QString& valor)
{
    return Somente_Digitos(valor) == QLatin1String("9999");
}

// A text that yields no stored code becomes NULL, not an empty string.
QVariant cfopVinculado(const QString& valor)
{
    const QString c = Codigo_CFOP_Armazenado(valor);
    return c.isEmpty() ? QVariant() : QVariant(c);
}

// An empty code is answered as not registered before any query is made.
bool cfopCadastrado(const QString& valor)
{
    const QString c = Codigo_CFOP_Armazenado(valor);
    return !c.isEmpty()
        && !Consulta_Valor_SQL(QStringLiteral("select CODIGO_NATUREZA from NAT_OPER where CODIGO_NATUREZA = ?"), { c })
                .toString()
                .isEmpty();
}

// The one list of columns for both insert and update, so a field added here reaches both. The key
// CODIGO_NATUREZA is left out because Grava_CFOP handles it apart. A blank foreign relation is
// written as 0, whereas the other two become NULL; Le_CFOP turns that 0 back into an empty text.
QList<std::pair<QString, QVariant>> colunas(const RegistroCFOP& r)
{
    return {
        { QStringLiteral("TIPO"), r.tipo },
        { QStringLiteral("NOME"), r.nome.left(400) },
        { QStringLiteral("CLASSIFICACAO"), r.classificacao },
        { QStringLiteral("OBSERVACAO"), r.observacao },
        { QStringLiteral("CST_PIS_COFINS"), r.cstPisCofins },
        { QStringLiteral("ALIQ_PIS"), QVariant::fromValue(r.aliqPis) },
        { QStringLiteral("ALIQ_COFINS"), QVariant::fromValue(r.aliqCofins) },
        { QStringLiteral("CST_ICMS_VALIDACAO"), r.cstIcmsValidacao },
        { QStringLiteral("CSOSN_VALIDACAO"), r.csosnValidacao },
        { QStringLiteral("CST_ICMS_SUGESTAO"), r.cstIcmsSugestao },
        { QStringLiteral("CSOSN_SUGESTAO"), r.csosnSugestao },
        { QStringLiteral("INCIDE_FCP"), r.incideFcp ? 1 : 0 },
        { QStringLiteral("CFOP_RELACIONADO_DENTRO"), cfopVinculado(r.relacionadoDentro) },
        { QStringLiteral("CFOP_RELACIONADO_FORA"), cfopVinculado(r.relacionadoFora) },
        { QStringLiteral("CFOP_RELACIONADO_EX"),
            r.relacionadoEx.trimmed().isEmpty() ? QVariant(0) : cfopVinculado(r.relacionadoEx) },
        { QStringLiteral("FINALIDADE"), r.finalidade },
        { QStringLiteral("APLICACAO"), r.aplicacao },
        { QStringLiteral("EMITE_NF"), r.emiteNf ? QStringLiteral("SIM") : QStringLiteral("NAO") },
        { QStringLiteral("SITUACAO"), r.ativo ? QStringLiteral("ATIVO") : QStringLiteral("INATIVO") },
        { QStringLiteral("NAT_OPER_COMPATIVEIS"), r.natOperCompativeis },
        { QStringLiteral("NAT_OPER_DEFAULT"), r.natOperDefault },
        { QStringLiteral("TIPO_TRIBUTACAO_NA_EMISSAO_NF"), r.tipoTributacao },
        { QStringLiteral("MAIS_FILTROS"), r.maisFiltros.left(60) },
    };
}

// Works on a copy, since replace changes the string it is called on.
QString virgula(const QString& armazenado)
{
    return QString(armazenado).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

// Every lookup and write of a code here goes through this form; comparing a typed code directly
// with the column would miss the row.
QString Codigo_CFOP_Armazenado(const QString& codigo)
{
    return Cfop_Armazenado(codigo);
}

// The first digit decides everything. For 5,102 the own group is 0, the labels are those of an
// outgoing operation and the description is "Saída Estadual".
RegraCodigoCFOP Regra_Codigo_CFOP(const QString& codigo)
{
    RegraCodigoCFOP r;
    const QString texto = Extrai_Numeros_e_Virgula(codigo);
    // Without a leading digit the defaults of RegraCodigoCFOP are returned untouched; a text
    // starting with a comma ends here too.
    if (texto.isEmpty() || !ehDigito(texto.at(0)))
        return r;
    const int d = texto.at(0).digitValue();
    if (d == 1 || d == 5)
        r.grupoProprio = 0;
    else if (d == 2 || d == 6)
        r.grupoProprio = 1;
    else if (d == 3 || d == 7)
        r.grupoProprio = 2;
    const bool entrada = d >= 1 && d <= 3;
    const bool saida = d >= 5 && d <= 7;
    // Dropped once there is a digit, so a first digit outside 1-3 and 5-7 ends with an empty
    // description instead of the default one.
    r.descricao.clear();
    if (entrada) {
        r.descricao = QStringLiteral("Entrada ");
        // The index is the same group number as grupoProprio: 0 inside the state, 1 outside it, 2
        // abroad. Valida_CFOP relies on this to name the field in its message.
        r.rotulos[0] = QStringLiteral("Entrada dentro do Estado");
        r.rotulos[1] = QStringLiteral("Entrada fora do Estado");
        r.rotulos[2] = QStringLiteral(u"Importação");
    } else if (saida) {
        r.descricao = QStringLiteral(u"Saída ");
        r.rotulos[0] = QStringLiteral(u"Saída dentro do Estado");
        r.rotulos[1] = QStringLiteral(u"Saída fora do Estado");
        r.rotulos[2] = QStringLiteral(u"Exportação");
    }
    // State and interstate are appended to the direction, so 6 gives "Saída Interestadual"; 3 and
    // 7 replace the whole description.
    if (d == 1 || d == 5)
        r.descricao += QStringLiteral("Estadual");
    else if (d == 2 || d == 6)
        r.descricao += QStringLiteral("Interestadual");
    else if (d == 3)
        r.descricao = QStringLiteral(u"Importação");
    else if (d == 7)
        r.descricao = QStringLiteral(u"Exportação");
    return r;
}

// Returns the first refusal found, or nothing when the record may be saved. The separate aviso is
// a notice that doesn't block, and it may be set even when a later check refuses. The record is
// changed along the way, also on a refusal, so the caller should show it again.
std::optional<Aviso> Valida_CFOP(RegistroCFOP& r, bool novo, std::optional<Aviso>& aviso)
{
    aviso.reset();
    // A blank classification takes the name before both texts are put in upper case and cut to
    // 1000 characters.
    if (r.classificacao.trimmed().isEmpty())
        r.classificacao = r.nome;
    r.classificacao = r.classificacao.toUpper().left(1000);
    r.observacao = r.observacao.toUpper().left(1000);
    // Refused here because colunas would otherwise cut the text at 60 characters, possibly in the
    // middle of a word. The bars count towards the limit.
    if (r.maisFiltros.size() > 60)
        return erro(QStringLiteral(u"Atenção!|O campo Mais Filtros excedeu o limite permitido.|Remova ou altere o "
                                   u"Mais Filtro a fim de comportar o limite de 60 caracteres."),
            QStringLiteral("ERRO Mais Filtros"), QStringLiteral("edtMaisFiltros"));
    // The same text is searched and shown in the message, so the accepted codes and the ones the
    // user reads stay in step.
    const QString cstsPis = QStringLiteral(
        u"¦01¦02¦03¦04¦05¦06¦07¦08¦09¦49¦50¦51¦52¦53¦54¦55¦56¦60¦61¦62¦63¦64¦65¦66¦67¦70¦71¦72¦73¦74¦75¦98¦99¦");
    const QString tituloCst = QStringLiteral(u"ERRO CST padrão do Pis/Cofins");
    if (!Esta_Na_Lista(r.cstPisCofins.trimmed(), cstsPis))
        return erro(QStringLiteral(u"[CST padrão do PIS/COFINS] deve ser um dos CST válidos: |") + cstsPis
                + QStringLiteral(u".|Se você não estiver obrigado a informar PIS/COFINS na NFe |então informe o CST "
                                 u"07 (Operação Isenta da Contribuição) ou 08. |(Antes consulte seu contador sobre "
                                 u"essas questões contábeis/fiscais)"),
            tituloCst, QStringLiteral("C_Cst_PisCofins"));
    const QString cst = r.cstPisCofins.trimmed();
    static const QStringList vendas = QStringLiteral("5102,6102,5405,6403,7102").split(QLatin1Char(','));
    // Only digits are compared, so 5,102 matches the 5102 of the list. This sets the notice and
    // goes on with the remaining checks.
    if (vendas.contains(Somente_Digitos(r.codigo)) && (cst == QLatin1String("07") || cst == QLatin1String("08")))
        aviso = Aviso { QStringLiteral(u"IMPORTANTE: Para os CFOP/Nat 5102, 6102, 5405, 6403, 7102 e |outros CFOP/Nat "
                                       u"de vendas, normalmente usa-se um CST de Pis/Cofins diferente |de 07 e de 08, "
                                       u"você pode prosseguir com esta operação, |porem antes consulte seu contador "
                                       u"sobre essas questões contábeis/fiscais."),
            tituloCst, 2, {} };
    static const QStringList semAliquota = QStringLiteral("04,06,07,08,09").split(QLatin1Char(','));
    // The rates are cleared before refusing. With code 07 and a PIS rate of 1.65 the first attempt
    // is refused and leaves both rates at zero, and a second attempt passes this check.
    if (semAliquota.contains(cst) && (r.aliqPis > Decimal() || r.aliqCofins > Decimal())) {
        r.aliqPis = Decimal();
        r.aliqCofins = Decimal();
        return erro(
            QStringLiteral(u"O CST de Pis/Cofins 04, 06, 07, 08, ou 09, |não suporta alíquota para PIS nem para "
                           u"COFINS. |Para informar alíquota de PIS ou COFINS, você terá que |informar outro "
                           u"CST do PIS/COFINS diferente desse acima."),
            QStringLiteral(u"ERRO Alíquota do Pis/Cofins"));
    }
    const QString tituloCodigo = QStringLiteral(u"ERRO CÓD. CFOP");
    const QString codigo = Codigo_CFOP_Armazenado(r.codigo);
    // Also catches a text that isn't blank but yields no stored code. The reading of the first
    // character of codigo further down depends on this check.
    if (r.codigo.trimmed().isEmpty() || codigo.isEmpty())
        return erro(
            QStringLiteral(u"O código do CFOP deve ser preenchido."), tituloCodigo, QStringLiteral("C_Natureza"));
    // On an edit the code is already in the table, so the search is made for new records only.
    if (novo && cfopCadastrado(codigo))
        return erro(QStringLiteral("(") + virgula(codigo)
                + QStringLiteral(u")||O código do CFOP foi duplicado,|já existe um código cadastrado igual a este."),
            tituloCodigo, QStringLiteral("C_Natureza"));
    if (r.nome.trimmed().isEmpty())
        return erro(QStringLiteral(u"O nome do CFOP deve ser preenchido."), QStringLiteral("ERRO NOME CFOP"),
            QStringLiteral("C_NomeNatureza"));
    if (r.finalidade.trimmed().isEmpty())
        return erro(QStringLiteral(u"A Finalidade do CFOP deve ser preenchida."),
            QStringLiteral("ERRO FINALIDADE CFOP"), QStringLiteral("cbFinalidade"));
    if (r.tipoTributacao.trimmed().isEmpty())
        return erro(QStringLiteral(u"O Tipo de Tributação na NFC deve ser preenchido."),
            QStringLiteral(u"ERRO TIPO TRIBUTAÇÃO CFOP"), QStringLiteral("cbTipoTribNFe"));
    if (r.aplicacao.trimmed().isEmpty())
        return erro(QStringLiteral(u"A Aplicação do CFOP deve ser preenchida."), QStringLiteral(u"ERRO APLICAÇÃO CFOP"),
            QStringLiteral("cbAplicacao"));

    // The group of the CFOP itself is not typed; the other two are.
    const RegraCodigoCFOP regra = Regra_Codigo_CFOP(r.codigo);
    // These arrays, like the two further down and the labels of the rule, share the group index 0,
    // 1, 2 and must be kept in the same order.
    const QString* campos[3] = { &r.relacionadoDentro, &r.relacionadoFora, &r.relacionadoEx };
    const char* controles[3]
        = { "edtC_CFOP_RELACIONADO_DENTRO", "edtC_CFOP_RELACIONADO_FORA", "edtC_CFOP_RELACIONADO_EX" };
    const auto habilitado = [&](int i) { return regra.grupoProprio != i; };
    // The relations inside and outside the state are compulsory unless they are the CFOP's own
    // group. The foreign one may stay blank and is then saved as 0.
    if (habilitado(0) && campos[0]->trimmed().isEmpty())
        return informacao(QStringLiteral(u"O campo CFOP de relacionamento para operações dentro do estado não pode ser "
                                         u"vazio."),
            QLatin1String(controles[0]));
    if (habilitado(1) && campos[1]->trimmed().isEmpty())
        return informacao(QStringLiteral(u"O campo CFOP de relacionamento para operações fora do estado não pode ser "
                                         u"vazio."),
            QLatin1String(controles[1]));
    const char* naoCadastrado[3] = { "dentro do estado", "fora do estado", "fora do país" };
    // Registration is checked for the three fields before the first digit of any of them, so an
    // unknown code is reported ahead of a wrong group.
    for (int i = 0; i < 3; ++i) {
        if (!habilitado(i) || campos[i]->trimmed().isEmpty() || semRelacionado(*campos[i]))
            continue;
        if (!cfopCadastrado(*campos[i]))
            return informacao(QStringLiteral(u"O CFOP de relacionamento informado para operações ")
                    + QString::fromUtf8(naoCadastrado[i]) + QStringLiteral(u" não está cadastado no sistema."),
                QLatin1String(controles[i]));
    }
    const int n = codigo.at(0).digitValue();
    // For each group, the digit of an incoming operation and then that of an outgoing one. Either
    // is accepted, whatever the direction of the CFOP itself.
    const QChar inicios[3][2] = { { u'1', u'5' }, { u'2', u'6' }, { u'3', u'7' } };
    for (int i = 0; i < 3; ++i) {
        const QString valor = campos[i]->trimmed();
        if (!habilitado(i) || valor.isEmpty() || semRelacionado(valor))
            continue;
        if (valor.at(0) == inicios[i][0] || valor.at(0) == inicios[i][1])
            continue;
        // Chooses which of the two digits the message suggests, following the direction of the
        // CFOP being registered. If 6,102 is given 2,102 as its relation inside the state, n is 6
        // and the message asks for 5; if the CFOP is 2,102 it asks for 1. The own group doesn't
        // appear because its field was skipped above.
        const bool outraSaida
            = (i == 0 && (n == 6 || n == 7)) || (i == 1 && (n == 5 || n == 7)) || (i == 2 && (n == 5 || n == 6));
        return informacao(QStringLiteral("O CFOP de ") + regra.rotulos[i] + QStringLiteral(" deve iniciar com ")
                + (outraSaida ? inicios[i][1] : inicios[i][0]) + QLatin1Char('.'),
            QLatin1String(controles[i]));
    }
    return std::nullopt;
}

// Writes the record as it stands, so validation has to come before. The row and the audit entry
// share one unit of work, committed last.
void Grava_CFOP(const RegistroCFOP& r, bool novo)
{
    const QString codigo = Codigo_CFOP_Armazenado(r.codigo);
    UnidadeDeTrabalho unidade(QStringLiteral("GRAVAR CFOP"));
    const QList<std::pair<QString, QVariant>> valores = colunas(r);
    if (novo) {
        QStringList nomes { QStringLiteral("CODIGO_NATUREZA") };
        // The key goes first in both lists, and the loop then adds one name and one value at a
        // time: the two must stay parallel.
        QVariantList v { codigo };
        for (const auto& [coluna, valor] : valores) {
            nomes << coluna;
            v << valor;
        }
        InsereRegisto(kTabela, nomes, v, unidade);
    } else {
        // One update per column, changed or not, all on the same key. The code itself is never
        // altered, so renaming a CFOP is not possible through here.
        const Condicao condicao(QStringLiteral("where CODIGO_NATUREZA = ?"), { codigo });
        for (const auto& [coluna, valor] : valores)
            AlteraRegistro(kTabela, coluna, valor, condicao, unidade);
    }
    Auditoria_Sistema(novo ? QStringLiteral("I") : QStringLiteral("A"),
        (novo ? QStringLiteral("INCLUIU CFOP/") : QStringLiteral("ALTEROU CFOP/")) + r.nome + QStringLiteral(" - ")
            + virgula(codigo),
        unidade);
    unidade.commit();
}

// The audit entry and the deletion belong to the same unit of work, and neither is committed
// without the other.
void Exclui_CFOP(const RegistroCFOP& r)
{
    const QString codigo = Codigo_CFOP_Armazenado(r.codigo);
    UnidadeDeTrabalho unidade(QStringLiteral("EXCLUIR CFOP"));
    Auditoria_Sistema(QStringLiteral("E"),
        QStringLiteral("EXCLUIU CFOP ") + r.nome + QStringLiteral(" - ") + virgula(codigo), unidade);
    // With no CFOP shown the condition names 0, which no CFOP is: nothing is removed.
    const QVariant chave = codigo.isEmpty() ? QVariant(0) : QVariant(codigo);
    ExcluiRegistro(kTabela, Condicao(QStringLiteral("where CODIGO_NATUREZA = ?"), { chave }), unidade);
    unidade.commit();
}

// Gives nothing both for a text that yields no code and for a code that isn't in the table; the
// first case makes no query.
std::optional<RegistroCFOP> Le_CFOP(const QString& codigo)
{
    const QString chave = Codigo_CFOP_Armazenado(codigo);
    if (chave.isEmpty())
        return std::nullopt;
    QSqlQuery q = Executa_Select(QStringLiteral("select * from NAT_OPER where CODIGO_NATUREZA = ?"), { chave });
    if (!q.next())
        return std::nullopt;
    // Columns are found by name because the query selects them all and their positions are not
    // fixed here.
    const auto texto = [&q](const char* c) { return textoDoCampo(q, q.record().indexOf(QLatin1String(c))); };
    const auto decimal = [&q](const char* c) { return decimalDoCampo(q, q.record().indexOf(QLatin1String(c))); };
    RegistroCFOP r;
    r.codigo = virgula(chave);
    r.tipo = texto("TIPO");
    r.nome = texto("NOME");
    r.classificacao = texto("CLASSIFICACAO");
    r.observacao = texto("OBSERVACAO");
    r.cstPisCofins = texto("CST_PIS_COFINS");
    r.aliqPis = decimal("ALIQ_PIS");
    r.aliqCofins = decimal("ALIQ_COFINS");
    r.cstIcmsValidacao = texto("CST_ICMS_VALIDACAO");
    r.csosnValidacao = texto("CSOSN_VALIDACAO");
    r.cstIcmsSugestao = texto("CST_ICMS_SUGESTAO");
    r.csosnSugestao = texto("CSOSN_SUGESTAO");
    // The flags mirror what colunas writes: 1, SIM and ATIVO mean true, and any other content,
    // including an empty one, reads as false.
    r.incideFcp = texto("INCIDE_FCP") == QLatin1String("1");
    // The relation is read as a number and written with three places, so 5.1 comes out as 5,100.
    // Zero, which is how a blank foreign relation is saved, becomes an empty text.
    const auto relacionado = [&](const char* c) {
        const Decimal d = decimal(c);
        return d.isZero() ? QString() : virgula(d.toString(3));
    };
    r.relacionadoDentro = relacionado("CFOP_RELACIONADO_DENTRO");
    r.relacionadoFora = relacionado("CFOP_RELACIONADO_FORA");
    r.relacionadoEx = relacionado("CFOP_RELACIONADO_EX");
    r.finalidade = texto("FINALIDADE");
    r.aplicacao = texto("APLICACAO");
    r.emiteNf = texto("EMITE_NF") == QLatin1String("SIM");
    r.ativo = texto("SITUACAO") == QLatin1String("ATIVO");
    r.natOperCompativeis = texto("NAT_OPER_COMPATIVEIS");
    r.natOperDefault = texto("NAT_OPER_DEFAULT");
    r.tipoTributacao = texto("TIPO_TRIBUTACAO_NA_EMISSAO_NF");
    r.maisFiltros = texto("MAIS_FILTROS");
    return r;
}

QString Lista_Codigos_Escolhidos(const QStringList& linhas)
{
    if (linhas.isEmpty())
        return {};
    QString lista = QStringLiteral("|");
    for (const QString& l : linhas)
        lista += l.left(3).trimmed() + QLatin1Char('|');
    return lista;
}

// Whatever doesn't start with CST gets the CSOSN lines. The NOP types must be handled before
// calling this, as both callers below do.
QStringList Linhas_Candidatas(const QString& tipo)
{
    if (tipo.startsWith(QLatin1String("CST")))
        return {
            QStringLiteral("00 - TRIBUTADA INTEGRALMENTE"),
            QStringLiteral(u"10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"),
            QStringLiteral(u"20 - COM REDUÇÃO DE BASE DE CÁLCULO"),
            QStringLiteral(u"30 - ISENTO OU NÃO TRIBUTADA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"),
            QStringLiteral("40 - ISENTO"),
            QStringLiteral(u"41 - NÃO TRIBUTADA"),
            QStringLiteral(u"50 - COM SUSPENSÃO"),
            QStringLiteral("51 - COM DIFERIMENTO"),
            QStringLiteral(u"60 - ICMS COBRADO ANTERIORMENTE POR SUBST. TRIBUTÁRIA"),
            QStringLiteral(u"70 - COM REDUÇÃO DE BASE CÁLCULO E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"),
            QStringLiteral("90 - OUTRAS"),
        };
    return Itens_CSOSN();
}

namespace {
// The choices every installation offers, whatever its rows hold: a new database (or one whose rows
// leave a column empty) must still let a CFOP be registered.
QStringList valoresBaseCFOP(const QString& coluna)
{
    if (coluna == QLatin1String("TIPO"))
        return { QStringLiteral(u"ENTRADA"), QStringLiteral(u"SAÍDA") };
    if (coluna == QLatin1String("APLICACAO"))
        return { QStringLiteral(u"CONSUMO"), QStringLiteral(u"INDUSTRIALIZAÇÃO"), QStringLiteral(u"REVENDA"),
            QStringLiteral(u"SERVIÇO") };
    if (coluna == QLatin1String("TIPO_TRIBUTACAO_NA_EMISSAO_NF"))
        return { QStringLiteral("EXPORTACAO"), QStringLiteral("ISENTA"), QStringLiteral("ISSQN"),
            QStringLiteral("NAO_TRIBUTADA"), QStringLiteral("OUTRAS"), QStringLiteral("SUBSTITUICAO_TRIBUTARIA"),
            QStringLiteral("TRIBUTADA") };
    // Reached by FINALIDADE alone, since the caller admits just four columns and the other three
    // have returned above. Its choices come from a table instead of a fixed list.
    QStringList finalidades;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FINALIDADE FROM FINALIDADES_CFOP ORDER BY 1"));
    while (q.next())
        finalidades << q.value(0).toString().trimmed();
    return finalidades;
}
} // namespace

QStringList Valores_Coluna_CFOP(const QString& coluna)
{
    // A column name can't be bound as a value and is joined to the SQL text below, so only these
    // exact names go through. Any other gives an empty list without a query.
    static const QStringList permitidas { QStringLiteral("APLICACAO"), QStringLiteral("FINALIDADE"),
        QStringLiteral("TIPO"), QStringLiteral("TIPO_TRIBUTACAO_NA_EMISSAO_NF") };
    if (!permitidas.contains(coluna))
        return {};
    const bool tributacao = coluna == QLatin1String("TIPO_TRIBUTACAO_NA_EMISSAO_NF");
    // The fixed choices go in first and the values found in the rows are added when they are not
    // there yet, so a choice appears once.
    QStringList valores = valoresBaseCFOP(coluna);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT N.") + coluna + QStringLiteral(" FROM NAT_OPER N GROUP BY 1 ORDER BY 1"));
    while (q.next()) {
        QString v = q.value(0).toString();
        // The bars go before the comparison; otherwise a stored |TRIBUTADA| would be listed beside
        // the TRIBUTADA already offered.
        if (tributacao)
            v.remove(QLatin1Char('|'));
        if (!v.trimmed().isEmpty() && !valores.contains(v))
            valores << v;
    }
    // Sorted by character code, not by the rules of the language, so an accented capital comes
    // after Z.
    std::sort(valores.begin(), valores.end());
    return valores;
}

namespace {
bool tipoNatureza(const QString& tipo)
{
    return tipo.startsWith(QLatin1String("NOP"));
}

// Splitting |00|20| gives an empty piece at each end; blank pieces are dropped and the rest
// trimmed, leaving 00 and 20.
QStringList itensDaLista(const QString& lista)
{
    QStringList itens;
    for (const QString& item : lista.split(QLatin1Char('|')))
        if (!item.trimmed().isEmpty())
            itens << item.trimmed();
    return itens;
}
} // namespace

// The way back from Lista_Codigos_Escolhidos: rebuilds the full lines from the stored codes, in
// the order of the stored list. A CST or CSOSN code without a candidate line disappears from the
// result, whereas a NOP code gets a line in any case.
QStringList Linhas_Da_Lista(const QString& tipo, const QString& lista)
{
    QStringList linhas;
    for (const QString& codigo : itensDaLista(lista)) {
        if (tipoNatureza(tipo)) {
            // The description is looked up once per code, so the cost grows with the length of the
            // list.
            linhas << codigo + QStringLiteral(" - ")
                    + MostraCampo_Txt(QStringLiteral("NAT_OPERACAO_NOVA"), QStringLiteral("CODIGO"), codigo,
                        QStringLiteral("DESCRICAO"));
            continue;
        }
        for (const QString& candidata : Linhas_Candidatas(tipo))
            if (candidata.startsWith(codigo + QStringLiteral(" - ")))
                linhas << candidata;
    }
    return linhas;
}

// The counterpart of Linhas_Da_Lista: the lines that may still be chosen. The purpose in
// finalidade matters for the NOP types only; the CST and CSOSN lines ignore it.
QStringList Linhas_Disponiveis(const QString& tipo, const QString& lista, const QString& finalidade)
{
    const QStringList escolhidos = itensDaLista(lista);
    QStringList linhas;
    if (!tipoNatureza(tipo)) {
        // The text before the first space is the code, so a candidate is left out when that code
        // is already in the list.
        for (const QString& candidata : Linhas_Candidatas(tipo))
            if (!escolhidos.contains(candidata.section(QLatin1Char(' '), 0, 0)))
                linhas << candidata;
        return linhas;
    }
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO, DESCRICAO FROM NAT_OPERACAO_NOVA WHERE "
                                        "DISPONIVEL_PARA_CRIAR_NOVO = 'NAO' AND FINALIDADE = ? ORDER BY CODIGO"),
            { finalidade });
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        // Searching with the bars keeps 2 from being found inside |12|. The list must therefore
        // begin and end with a bar, as Lista_Codigos_Escolhidos writes it.
        if (!lista.contains(QLatin1Char('|') + codigo + QLatin1Char('|')))
            linhas << codigo + QStringLiteral(" - ") + q.value(1).toString();
    }
    return linhas;
}

QStringList Palavras_Filtro()
{
    QStringList palavras;
    // Rows with NULL, an empty text or the bare || hold no words; || is what
    // Exclui_Filtro_Definitivo leaves when it removes the last one.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CODIGO_NATUREZA, MAIS_FILTROS FROM NAT_OPER WHERE (MAIS_FILTROS "
                                        "IS NOT NULL) AND (MAIS_FILTROS <> '||') AND (MAIS_FILTROS <> '') ORDER "
                                        "BY CODIGO_NATUREZA"));
    while (q.next())
        for (const QString& p : q.value(1).toString().split(QLatin1Char('|')))
            if (!p.trimmed().isEmpty() && !palavras.contains(p))
                palavras << p;
    std::sort(palavras.begin(), palavras.end());
    return palavras;
}

// Joins A and B as |A|B|. The outer bars are needed because Exclui_Filtro_Definitivo looks for a
// word together with the bar on each side.
QString Lista_Filtros(const QStringList& marcadas)
{
    return marcadas.isEmpty() ? QString() : QLatin1Char('|') + marcadas.join(QLatin1Char('|')) + QLatin1Char('|');
}

// Takes the word out of every CFOP that has it, in two committed steps. Removing B turns |A|B|C|
// into |A|C|, and a row with just |B| is first left with a single bar.
void Exclui_Filtro_Definitivo(const QString& palavra)
{
    const QString item = QLatin1Char('|') + palavra + QLatin1Char('|');
    {
        // The inner block ends this unit of work before the next one is opened.
        UnidadeDeTrabalho unidade(QStringLiteral("EXCLUIR FILTRO"));
        // The word between its bars, compared as typed: "|FST|" does not hold "|ST|".
        Executa_SQL_Comando(QStringLiteral("UPDATE NAT_OPER SET MAIS_FILTROS = REPLACE(MAIS_FILTROS, ?, '|') WHERE "
                                           "POSITION(? IN MAIS_FILTROS) > 0"),
            unidade, { item, item });
        unidade.commit();
    }
    // Runs after the removal, since that is what produces the lone bar, and turns it into the ||
    // that Palavras_Filtro skips.
    UnidadeDeTrabalho unidade(QStringLiteral("EXCLUIR FILTRO"));
    Executa_SQL_Comando(QStringLiteral("UPDATE NAT_OPER SET MAIS_FILTROS = '||' WHERE MAIS_FILTROS = '|' "), unidade);
    unidade.commit();
}

} // namespace pellurix
