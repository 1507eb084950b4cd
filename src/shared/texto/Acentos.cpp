/*
 * Replaces accented characters through lookup tables and checks texts against sets of permitted
 * characters. The three accent routines share one pass over the text and differ in their table and
 * in how they treat typographic quotes. Field cleaning runs on top of the first of them: accents
 * go first, then the filter, then a message if something was lost. The product code check stands
 * apart, with its own sets and a database lookup before them. Each table is built on first use and
 * then shared.
 */
#include "shared/texto/Acentos.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/ValidacaoCampos.h"

#include <array>

namespace pellurix {

namespace {
const QChar kAspas = QLatin1Char('"');

// Replacement tables indexed by the character code (all the characters involved are below 0x100 except
// the typographic quotes, handled apart). 0 keeps the character.
using Tabela = std::array<char16_t, 256>;

// Each group pairs a string of characters with the one that replaces them all. The table starts
// zeroed, so a character in no group passes unchanged; one named in two groups takes the later.
// Codes from 256 up are skipped, as they would fall outside the array.
Tabela tabela(std::initializer_list<std::pair<const char16_t*, char16_t>> grupos)
{
    Tabela t {};
    for (const auto& [caracteres, destino] : grupos)
        for (const char16_t* c = caracteres; *c; ++c)
            if (*c < 256)
                t[*c] = destino;
    return t;
}

const Tabela& tabelaRetira()
{
    static const Tabela t = tabela({
        { u"áàâäã", u'a' },
        { u"ÁÀÂÄÃ", u'A' },
        { u"éèêë", u'e' },
        { u"ÉÈÊË", u'E' },
        { u"íìîï", u'i' },
        { u"ÍÌÎÏ", u'I' },
        { u"óòôöõ", u'o' },
        { u"ÓÒÔÖÕ", u'O' },
        { u"úùûü", u'u' },
        { u"ÚÙÛÜ", u'U' },
        { u"ç", u'c' },
        { u"Ç", u'C' },
        { u"\"`'", u' ' },
    });
    return t;
}

// The two strings are read in step, so they must keep the same length and order: "ã" at index 5 of
// the first gives the "a" at index 5 of the second. There is no range test here, so each character
// in the first string must have a code below 256.
const Tabela& tabelaSubstitui()
{
    static const Tabela t = [] {
        const char16_t* de = u"àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ";
        const char16_t* para = u"aaeouaoaeioucunyAAEOUAOAEIOUCUNY";
        Tabela r {};
        for (int i = 0; de[i]; ++i)
            r[de[i]] = para[i];
        return r;
    }();
    return t;
}

const Tabela& tabelaMaiusculas()
{
    static const Tabela t = [] {
        Tabela r = tabela({
            { u"aAáÁàÀâÂäÄãÃ", u'A' },
            { u"eEéÉèÈêÊëË", u'E' },
            { u"iIíÍìÌîÎïÏ", u'I' },
            { u"oOóÓòÒôÔöÖõÕ", u'O' },
            { u"uUúÚùÙûÛüÜ", u'U' },
            { u"cCçÇ", u'C' },
            { u"\" `\u00B4'", u' ' },
        });
        // Fills in the letters the groups left out, such as b (98) to B (66). The test keeps what
        // the groups have set.
        for (char16_t c = u'a'; c <= u'z'; ++c)
            if (!r[c])
                r[c] = char16_t(c - 32);
        return r;
    }();
    return t;
}

// Only the curly double quotes count; curly single quotes pass as they are.
bool aspaTipografica(char16_t u)
{
    return u == 0x201C || u == 0x201D;
}

// Characters are replaced one for one, so the length and the positions in the text stay the same.
// A zero entry, or a code of 256 and above other than those quotes, leaves the character alone.
QString aplicar(const QString& texto, const Tabela& t, bool aspasViramBranco)
{
    QString r = texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u < 256) {
            if (t[u])
                c = QChar(t[u]);
        } else if (aspasViramBranco && aspaTipografica(u)) {
            c = QLatin1Char(' ');
        }
    }
    return r;
}

// Capitals only and no blank, so a code with a small letter or a space is refused.
const QString& permitidosCodigo()
{
    static const QString s = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-,./\\>:;?!@#$%&*()+=[]{}");
    return s;
}

// Must stay a subset of the permitted set: the question about these characters is asked only for
// codes that have passed that set.
const QString& sugeridosCodigo()
{
    static const QString s = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.,/");
    return s;
}
} // namespace

// The blank is missing on purpose of the filter, which lets it through by a test of its own.
QString caracteresPermitidosPadrao()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVXWYZabcdefghijklmnopqrstuvwxyz0123456789\\,<>.;:/?#$%()-+=");
}

// Used here only as text in the message; what gets removed is decided by the permitted set alone.
QString caracteresIndesejaveisPadrao()
{
    return QStringLiteral(u"áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇºª&@\u201C\u201D");
}

QString Retira_Acentos(const QString& texto)
{
    return aplicar(texto, tabelaRetira(), true);
}

// Quotes and apostrophes stay as they are, since the table has no entry for them.
QString Substitui_Acentos(const QString& texto)
{
    return aplicar(texto, tabelaSubstitui(), false);
}

// Accented letters outside the groups, such as ñ, and typographic quotes stay unchanged.
QString Remove_Acentos_Maiusculas(const QString& texto)
{
    return aplicar(texto, tabelaMaiusculas(), false);
}

QString Remove_Caracteres_Indesejaveis(const QString& nomeCampo, const QString& texto)
{
    // The main form sets both sets when it is shown; a run that cleans a field before that (a background
    // sender) uses the same sets instead of removing every character.
    const QString permitidos
        = validacaoCampos().sCaracteresPermitidos.isEmpty() ? caracteresPermitidosPadrao() : validacaoCampos().sCaracteresPermitidos;
    const QString indesejaveis = validacaoCampos().sCaracteresIndesejaveis.isEmpty() ? caracteresIndesejaveisPadrao()
                                                                            : validacaoCampos().sCaracteresIndesejaveis;
    // Accents must go before the filter: "ç" then survives as "c" instead of being dropped as not
    // permitted.
    const QString plano = Retira_Acentos(texto);
    QString mantidos;
    QString removidos;
    mantidos.reserve(plano.size());
    // With the default set, "João & Cia" arrives here as "Joao & Cia" and leaves as "Joao  Cia":
    // the "&" is dropped and the blanks on both sides of it stay.
    for (const QChar c : plano) {
        if (c == QLatin1Char(' ') || permitidos.contains(c))
            mantidos.append(c);
        else
            removidos.append(c);
    }
    const QString resultado = aparar(mantidos);
    // The comparison is with the text already free of accents, so "ação" becoming "acao" raises no
    // message. Trimming alone does raise it, with an empty list of removed characters.
    if (resultado != plano) {
        const QString q = kAspas;
        const QString msg = QStringLiteral("Os caracteres: ") + q + aparar(removidos) + q + " "
            + "foram excluídos do campo " + nomeCampo + " " + "para evitar erros durante algum processo. " + "|"
            + "Este campo foi modificado de: " + "|" + q + plano + q + " " + "para: " + "|" + q + resultado + q + " . "
            + "|" + "|" + "Se os caracteres excluídos for semelhante a " + q + q + " (caracter vazio)," + "|"
            + "é por que sao caracteres indesejáveis ocultos e devem ser excluídos por um técnico. " + "|" + "|"
            + "Sao considerados os seguintes caracteres como normais: " + "|" + q + permitidos + q + "." + "|" + "|"
            + "Para evitar esta mensagem, e agilizar o processo de envio para a SEFAZ, "
            + "recomenda-se que voce edite posteriormente os dados da sua NF "
            + "e mantenha somente os caracteres normais. " + "|" + "|"
            + "Sao considerados como caracteres/acentos indesejáveis os seguintes caracteres: " + "|" + indesejaveis;
        ExibeMsg(msg, QStringLiteral(u"Caracteres indesejáveis"), MsgInformacao);
    }
    return resultado;
}

// Three steps in a fixed order: a code whose product already has a name passes unchecked, then
// forbidden characters refuse it, then unusual ones are left to the user. The checks can open
// message boxes, so the call may wait for the user.
bool Valida_Caracteres_Codigo_Produto(const QString& codigo)
{
    if (!MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"))
             .isEmpty())
        return true;

    const QString q = kAspas;
    bool recusado = false;
    // The loop goes on after a bad character, so the user sees one box for each of them before the
    // code is refused.
    for (const QChar c : codigo) {
        if (permitidosCodigo().contains(c))
            continue;
        recusado = true;
        // A blank would be invisible between the quotes, so it is also named in words.
        const QString msg = QStringLiteral("Foi encontrado o caracter indesejável ou nao permitido ") + q
            + (c == QLatin1Char(' ') ? QStringLiteral(u"ESPAÇO EM BRANCO") : QString()) + c + q
            + " no campo CODIGO DO PRODUTO. Os caracteres permitidos sao :|" + permitidosCodigo() + "|"
            + "Preferencialmente utilize somente os seguintes cacacteres sugestivos :|" + sugeridosCodigo();
        ExibeMsg(msg, QStringLiteral("ERRO CODIGO PRODUTO"), MsgErro);
    }
    if (recusado)
        return false;

    // The first character outside the suggested set decides: the user is asked once and the answer
    // is returned, so in "A*B?" only the "*" is mentioned.
    for (const QChar c : codigo) {
        if (sugeridosCodigo().contains(c))
            continue;
        const QString msg = QStringLiteral("Percebo o caractere nao recomendavel ") + q + c + q
            + "no campo CODIGO DO PRODUTO. Ao utilizar caracteres nao recomendáveis na "
            + "composiçao do seu CÓDIGO_PRODUTO será por sua conta e risco pois a "
            + "Receita(SEFAZ) pode nao aceita-lo ao tentar enviar uma NF-e/NFC-e, vou te "
            + "mostrar uma lista dos caracteres sugestivos, recomendáveis e mais seguros,  " + "sao eles :|"
            + sugeridosCodigo() + "|" + "|" + "#*DEFAULT=SIM*#" + "Ainda assim deseja concluir o cadastro do produto?";
        return ExibeMsg(msg, QStringLiteral("SUGESTAO DE CARACTERES CODIGO_PRODUTO"), MsgPergunta) == RespSim;
    }
    return true;
}

} // namespace pellurix
