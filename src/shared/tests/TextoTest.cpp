/*
 * Checks the text library: padding, filters, removals, extraction between markers, accent tables,
 * the Windows-1252 code page, justification, field and product code validation, and two file
 * helpers. Functions that need nothing but their arguments are tested directly, many from tables
 * of input and expected result. Those that show boxes or touch folders run on AmbienteTeste, and
 * the product code check on BancoTeste, since it looks up stored codes. Boxes are answered in
 * advance through mensagens().responder, and their number and wording are then part of what is
 * checked.
 */
#include "shared/texto/Texto.h"

#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/ArquivosSistema.h"
#include "shared/texto/Justificacao.h"
#include "testsupport/AmbienteTeste.h"
#include "shared/texto/ValidacaoCampos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

TEST(TextoPreenchimento, CortaSempreNoFimEPreencheDoLadoPedido)
{
    // The functions run while the table is built, and the loop below just compares. A text longer
    // than the width keeps its left part, even when filling on the left: "12345" at 3 is "123". A
    // width of zero or less gives an empty text. The centring functions do not cut, and an odd
    // spare blank goes to the right: "AB" at 7 has two before and three after.
    const struct {
        QString obtido;
        const char* esperado;
    } casos[] = {
        { Completa_Zeros_Esquerda(t("12345"), 3), "123" },
        { Completa_Zeros_Esquerda(t("7"), 3), "007" },
        { Completa_Zeros_Esquerda(t("7"), 0), "" },
        { Completa_Zeros_Esquerda(t("7"), -2), "" },
        { Alinha_Direita(t("AB"), 5), "   AB" },
        { Alinha_Direita(t("ABCDEF"), 4), "ABCD" },
        { Alinha_Esquerda(t("AB"), 5), "AB   " },
        { Completa_Direita(t("."), t("Total"), 8), "Total..." },
        { Completa_Esquerda(t("#"), t("9"), 3), "##9" },
        // A two-character fill is repeated (width - length) times, then cut: only the first characters stay.
        { Completa_Esquerda(t("ab"), t("X"), 3), "aba" },
        { Preenche_Direita(t("X"), t("="), 3), "X==" },
        { Centraliza_Texto(t("AB"), 7), "  AB   " },
        { Centraliza_Espacos(t("ABC"), 7), "  ABC  " },
        { Centraliza_Texto(t("ABCDEFGH"), 4), "ABCDEFGH" },
        { Repete_Texto(t("ab"), 3), "ababab" },
        { Repete_Texto(t("ab"), 0), "" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, t(c.esperado));
}

TEST(TextoFiltros, DigitosLetrasETestes)
{
    EXPECT_EQ(Somente_Digitos(t("12.345-6/7a")), t("1234567"));
    EXPECT_EQ(Extrai_Digitos(t("abc")), QString());
    // Without a digit there is still a number to show: width 0 gives "0", and width 3 gives "000".
    EXPECT_EQ(Somente_Numeros_Zeros(QString(), 0), t("0"));
    // The digits are gathered first, then cut or filled: "12.345-6" becomes 123456, and its first
    // three digits stay.
    EXPECT_EQ(Somente_Numeros_Zeros(t("12.345-6"), 3), t("123"));
    EXPECT_EQ(Somente_Numeros_Zeros(t("7"), 4), t("0007"));
    EXPECT_EQ(Somente_Numeros_Zeros(t("x"), 3), t("000"));
    EXPECT_EQ(Somente_Letras(t("Hotel 7")), t("Hotel"));
    EXPECT_EQ(Somente_Letras(t("Ação")), t("Ao")) << "accented letters are no letters here";
    // The comma is kept as the decimal mark, while the minus sign and the thousands point are
    // dropped, so the sign is lost.
    EXPECT_EQ(Extrai_Numeros_e_Virgula(t("-1.234,50")), t("1234,50"));

    // The five tests look alike but differ at the edges, which this table pins down. An empty text
    // fails Somente_Numeros alone. Blanks around digits pass Texto_So_Digitos and
    // E_Inteiro_Com_Sinal. A sign passes just the latter, which also accepts a blank between
    // digits, as in "+1 2". The values are positional, in the order of the struct's fields.
    const struct {
        const char* texto;
        bool somenteNumeros, todos, soDigitos, inteiroComSinal, lista;
    } casos[] = {
        { "", false, true, true, true, true },
        { "123", true, true, true, true, true },
        { " 12 ", false, false, true, true, false },
        { "-12", false, false, false, true, false },
        { "+1 2", false, false, false, true, false },
        { "1-2", false, false, false, false, false },
        { "12a", false, false, false, false, false },
    };
    for (const auto& c : casos) {
        const QString s = t(c.texto);
        EXPECT_EQ(Somente_Numeros(s), c.somenteNumeros) << c.texto;
        EXPECT_EQ(Todos_Digitos(s), c.todos) << c.texto;
        EXPECT_EQ(Texto_So_Digitos(s), c.soDigitos) << c.texto;
        EXPECT_EQ(E_Inteiro_Com_Sinal(s), c.inteiroComSinal) << c.texto;
        EXPECT_EQ(Somente_Digitos_Lista(s), c.lista) << c.texto;
    }
}

TEST(TextoFiltros, AparaEMudaCaixaSoNosCaracteresDoSistema)
{
    EXPECT_EQ(aparar(t("\t\x01 abc \r\n")), t("abc")) << "every code up to 32 is trimmed";
    EXPECT_EQ(aparar(QString(QChar(0xA0)) + t("x")), QString(QChar(0xA0)) + t("x"))
        << "the no-break space is a character";
    // Only the unaccented letters change case: ç and ã stay small here, and Ç and Ã stay capital
    // in the next check.
    EXPECT_EQ(maiusculas(t("ação")), t("AçãO"));
    EXPECT_EQ(minusculas(t("AÇÃO")), t("aÇÃo"));
}

TEST(TextoRemocao, RemovedoresESubstituicoes)
{
    EXPECT_EQ(Retira_Espacos(t(" a b ")), t("ab"));
    EXPECT_EQ(Remove_Espacos_Esquerda(t("  a ")), t("a "));
    EXPECT_EQ(Remove_Espacos_Direita(t(" a  ")), t(" a"));
    // Zeros inside or at the end stay. A text of nothing but zeros becomes empty and is not
    // reduced to a single zero.
    EXPECT_EQ(Retira_Zeros_Esquerda(t("000120")), t("120"));
    EXPECT_EQ(Retira_Zeros_Esquerda(t("000")), QString());
    EXPECT_EQ(Remove_Pontos(t("1.234 ")), t("1234")) << "removed, so trimmed";
    EXPECT_EQ(Remove_Pontos(t("1234 ")), t("1234 ")) << "nothing removed, so not trimmed";
    EXPECT_EQ(Remove_Virgulas(t(" 1,5")), t("15"));
    EXPECT_EQ(Remove_Virgulas_Pontos_Barras(t("1.2,3/4")), t("1234"));
    EXPECT_EQ(Remove_Caractere(t("a-b-c"), t("-")), t("abc"));
    // The argument must be a single character; with two, the text comes back unchanged.
    EXPECT_EQ(Remove_Caractere(t("a-b-c"), t("-b")), t("a-b-c"));
    // Taking "ab" out of "aabb" leaves "ab", which is taken out in turn. Remove_Textos below makes
    // one pass and stops at "ab".
    EXPECT_EQ(Remove_Texto(t("ab"), t("aabb")), QString()) << "occurrences formed by a removal go too";
    // The search goes from the left: the first "aba" goes, and the "ba" that remains no longer
    // matches.
    EXPECT_EQ(Remove_Texto(t("aba"), t("ababa")), t("ba"));
    // An empty search text removes nothing; the same holds for an empty entry in the list form
    // below.
    EXPECT_EQ(Remove_Texto(QString(), t("abc")), t("abc"));
    EXPECT_EQ(Remove_Textos(t("aabb"), { t("ab") }), t("ab")) << "one pass per entry";
    // Were "AND" taken first, "ANDAR" would leave a stray "AR". The blanks on both sides stay,
    // hence two in a row.
    EXPECT_EQ(Remove_Textos(t("RUA X ANDAR 2"), { t("AND"), t("ANDAR") }), t("RUA X  2")) << "the longer entry first";
    EXPECT_EQ(Remove_Textos(t("x"), { QString() }), t("x"));
    EXPECT_EQ(Remove_Pontuacao(t("12.345/0001-(99)+^~;: \\,")), t("12345000199"));
    // The case must match: the capital A stays.
    EXPECT_EQ(Troca_Texto(t("aAa"), t("a"), t("b")), t("bAb"));
    EXPECT_EQ(Troca_Barras_Por_Hifen(t("07/03\\2016")), t("07-03-2016"));
    // Each special character becomes one point, so the length does not change: "º(" gives two
    // points.
    EXPECT_EQ(Troca_Especiais_Por_Ponto(t("Rua 1/2; nº(3)")), t("Rua 1.2. n..3."));
    // Blanks alone count as empty and give "0"; a text with content comes back with its blanks, as
    // the next check shows.
    EXPECT_EQ(Zero_Se_Vazio(t("  ")), t("0"));
    EXPECT_EQ(Vazio_Para_Zero(t(" 5")), t(" 5"));
}

TEST(TextoExtracao, MarcadoresEListas)
{
    // The start marker is found regardless of case, and the value runs up to the next end marker.
    EXPECT_EQ(Copia_Apos_Marcador(t("|chave_tab=123|OPERACAO=X|"), t("|CHAVE_TAB="), t("|")), t("123"));
    // Without the start marker the result is empty; a missing end marker, by contrast, gives the
    // rest of the text.
    EXPECT_EQ(Copia_Apos_Marcador(t("abc"), t("|CHAVE="), t("|")), QString());
    EXPECT_EQ(Copia_Apos_Marcador(t("A=1|"), t("A="), QString()), QString()) << "an empty end marker ends at once";
    EXPECT_EQ(Copia_Apos_Marcador(t("A=1;2"), t("a="), t("|")), t("1;2")) << "no end marker: the rest";
    EXPECT_EQ(Copia_Apos_Marcador(t("x<Fim>y<FIM>"), t("x"), t("<fim>")), t(""))
        << "the end marker is matched without case";
    EXPECT_EQ(Texto_Apos_Ultimo_Ponto(t("a.b.xml")), t("xml"));
    // Without a point the whole text comes back, not an empty one.
    EXPECT_EQ(Texto_Apos_Ultimo_Ponto(t("abc")), t("abc"));
    EXPECT_EQ(Texto_Entre_Pipes(t("A|B|C")), t("B"));
    // Two bars are needed to enclose a value; with one there is nothing between.
    EXPECT_EQ(Texto_Entre_Pipes(t("A|B")), QString());
    // The first item goes into an empty list without a separator, so the result never begins with
    // a comma.
    QString lista;
    Concatena_Com_Separador(t("1"), lista, t(","));
    Concatena_Com_Separador(t("2"), lista, t(","));
    EXPECT_EQ(lista, t("1,2"));
    // Both the full bar and the broken bar serve as delimiters. Items are compared whole, so "1"
    // is not found in "|10|".
    EXPECT_TRUE(Esta_Na_Lista(t("10"), t("|00|10|20|")));
    EXPECT_TRUE(Esta_Na_Lista(t("10"), t("¦00¦10¦")));
    EXPECT_FALSE(Esta_Na_Lista(t("1"), t("|10|")));
}

TEST(TextoAcentos, TabelasSobreOsCaracteresDoSistema)
{
    // The three functions here use different tables and cannot replace one another. This one folds
    // ç but leaves ñ and ý.
    EXPECT_EQ(Retira_Acentos(t("Ação Êxito Útil ÀÂÄÃ ç ñ ý")), t("Acao Exito Util AAAA c ñ ý"));
    // Quotes, apostrophes and grave accents become one blank each, so the length is kept and
    // double blanks can arise.
    EXPECT_EQ(Retira_Acentos(t("d'água \"x\" `y` “z”")), t("d agua  x   y   z "));
    // This table does cover ñ and Ý, which the one above leaves alone.
    EXPECT_EQ(Substitui_Acentos(t("ñandú Ýbis àâêôûãõ")), t("nandu Ybis aaeouao"));
    EXPECT_EQ(Substitui_Acentos(t("ä")), t("ä")) << "outside its 32 characters";
    // Folds and upper-cases in one go. The apostrophe and the loose acute accent become blanks,
    // while ñ is outside the table and even keeps its small form.
    EXPECT_EQ(Remove_Acentos_Maiusculas(t("d'água")), t("D AGUA"));
    EXPECT_EQ(Remove_Acentos_Maiusculas(t("Pão´ñ")), t("PAO ñ"));
    // A Windows-1252 file text reaches the same tables as a form's text.
    EXPECT_EQ(Retira_Acentos(deWin1252(QByteArray("\x93S\xE3o\x94"))), t(" Sao "));
}

// Every byte of the code page comes back as it went; a character it lacks is one "?" (each half of a pair too).
TEST(TextoWin1252, IdaEVoltaDeCadaByte)
{
    QByteArray todos(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        todos[b] = char(b);
    // The round trip includes codes to which Windows-1252 assigns no character, such as 0x81; they
    // must not turn into "?".
    EXPECT_EQ(paraWin1252(deWin1252(todos)), todos);
    // The first two rows hold characters whose code differs from their byte: the euro sign is
    // U+20AC but the single byte 0x80. A plain Latin-1 conversion would lose them.
    const struct {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        { t("Ação €"), QByteArray("A\xE7\xE3o \x80") },
        { t("“Š™”"), QByteArray("\x93\x8A\x99\x94") },
        { QString(QChar(0x81)), QByteArray("\x81") },
        { t("a中b"), QByteArray("a?b") },
        { t("x😀y"), QByteArray("x??y") },
        { QString(), QByteArray() },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(paraWin1252(caso.texto), caso.bytes) << caso.texto.toStdString();
}

// Gives each test the default character sets, because the validation reads them from an object
// reached through validacaoCampos() and the test below empties them.
class TextoCampos : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // Stops here if the base set-up failed, since the fatal failure only ended the base
        // function.
        if (HasFatalFailure())
            return;
        validacaoCampos().sCaracteresPermitidos = caracteresPermitidosPadrao();
        validacaoCampos().sCaracteresIndesejaveis = caracteresIndesejaveisPadrao();
    }
};

TEST_F(TextoCampos, LimpezaDeCampoAvisaOQueRemoveu)
{
    EXPECT_EQ(Remove_Caracteres_Indesejaveis(t("xNome"), t("JOSE DA SILVA")), t("JOSE DA SILVA"));
    // A field that needs no change must not bother the user, and no answer was queued for it.
    EXPECT_TRUE(mensagens().registros().isEmpty());

    mensagens().responder(RespOK);
    // The ã is folded to a, then "&" and "*" are removed. The blanks on both sides of the "&"
    // stay, so two remain.
    EXPECT_EQ(Remove_Caracteres_Indesejaveis(t("xNome"), t("João & Cia*")), t("Joao  Cia"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    const auto& r = mensagens().registros().first();
    EXPECT_EQ(r.tipo, MsgInformacao);
    EXPECT_EQ(r.titulo, t("Caracteres indesejáveis"));
    // The removed characters are listed in the order in which they stood in the field.
    EXPECT_TRUE(r.texto.startsWith(t("Os caracteres: \"&*\" foram excluídos do campo xNome para evitar erros")));
    // The "before" text in the box is already without accents: folding is not reported as a
    // removal.
    EXPECT_TRUE(r.texto.contains(t("|\"Joao & Cia*\" para: |\"Joao  Cia\" . ||")));
    EXPECT_TRUE(r.texto.endsWith(t("os seguintes caracteres: |") + caracteresIndesejaveisPadrao()));

    // Before the main form set the character sets, the same sets apply: the field is not wiped.
    validacaoCampos().sCaracteresPermitidos.clear();
    // With both sets empty, a filter that kept just the permitted characters would delete the
    // whole field.
    validacaoCampos().sCaracteresIndesejaveis.clear();
    EXPECT_EQ(Remove_Caracteres_Indesejaveis(t("xNome"), t("JOSE DA SILVA")), t("JOSE DA SILVA"));

    // A trailing blank alone still changes the field: the box shows an empty list.
    mensagens().responder(RespOK);
    EXPECT_EQ(Remove_Caracteres_Indesejaveis(t("xObs"), t("ABC ")), t("ABC"));
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(t("Os caracteres: \"\" foram")));
}

class TextoCodigoProduto : public BancoTeste { };

TEST_F(TextoCodigoProduto, PermitidosSugeridosECodigosExistentes)
{
    // Capital letters, digits, the hyphen and the point are accepted without a question, and so is
    // an empty code.
    EXPECT_TRUE(Valida_Caracteres_Codigo_Produto(t("ABC-123.4")));
    EXPECT_TRUE(Valida_Caracteres_Codigo_Produto(QString()));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // "#" is discouraged but not forbidden: the box asks, and the answer decides the result, true
    // for RespSim and false for RespNao.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Caracteres_Codigo_Produto(t("12#4")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("SUGESTAO DE CARACTERES CODIGO_PRODUTO"));
    EXPECT_TRUE(
        mensagens().registros().last().texto.startsWith(t("Percebo o caractere nao recomendavel \"#\"no campo")));
    mensagens().responder(RespNao);
    EXPECT_FALSE(Valida_Caracteres_Codigo_Produto(t("12#4")));

    // "12s 4" has two refused characters, the small s and the blank. Each gets its own box, and
    // the check goes on after the first.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Valida_Caracteres_Codigo_Produto(t("12s 4")));
    // One box from each of the two questions above plus these two makes four, so the new ones are
    // at index 2 and 3.
    ASSERT_EQ(mensagens().registros().size(), 4) << "one error box per refused character";
    EXPECT_EQ(mensagens().registros()[2].titulo, t("ERRO CODIGO PRODUTO"));
    EXPECT_TRUE(
        mensagens().registros()[2].texto.startsWith(t("Foi encontrado o caracter indesejável ou nao permitido \"s\"")));
    // A blank would be invisible between the quotes, so the box names it in words.
    EXPECT_TRUE(mensagens().registros()[3].texto.contains(t("\"ESPAÇO EM BRANCO \"")));

    // A typed code is a code, never a command to the look-up.
    EXPECT_EQ(MostraCampo_Txt(t("PRODUTOS"), t("CODIGO"), t("max"), t("NOME")), QString());
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(Valida_Caracteres_Codigo_Produto(t("max"))) << "lower-case letters are refused";
    // Three small letters add three boxes to the four before.
    EXPECT_EQ(mensagens().registros().size(), 7);

    // A code already stored passes as it is, whatever its characters.
    UnidadeDeTrabalho u;
    // Committed before the check, so that the look-up finds the code as stored.
    InsereRegisto(t("PRODUTOS"), { t("CODIGO"), t("NOME") }, { t("AB#1"), t("PRODUTO ANTIGO") }, u);
    u.commit();
    // The same "#" that raised a question above passes now without a box, as no answer is queued
    // for it.
    EXPECT_TRUE(Valida_Caracteres_Codigo_Produto(t("AB#1")));
}

TEST(TextoJustificacao, AlargaLacunasDaDireitaParaAEsquerda)
{
    // The result has no line breaks: a line is simply the next slice of the given width. For "AA
    // BB CC DDDDDD" at 12, the words that fit give "AA BB CC ", 9 characters. The 3 missing blanks
    // go to the right gap, the left gap and the right gap again, which makes 3 and 2 blanks. The
    // last line is not filled, so a short text comes back as it was.
    const struct {
        const char* texto;
        int largura;
        const char* esperado;
    } casos[] = {
        { "CURTO", 10, "CURTO" },
        { "AAA BB CCCC DD", 10, "AAA    BB CCCC DD" },
        { "AA BB CC DDDDDD", 12, "AA  BB   CC DDDDDD" },
        // The slice's blank falls at the width: a line without insertions.
        { "AAAA BBBB CC", 10, "AAAA BBBB CC" },
        // No blank within the width: the word is cut; a single word is filled at its end.
        { "ABCDEFGHIJKLMN OP", 5, "ABCDEFGHIJKLMN OP" },
        { "UM DOIS", 4, "UM  DOIS" },
    };
    for (const auto& c : casos) {
        QString r;
        Justifica_Texto(t(c.texto), c.largura, r);
        EXPECT_EQ(r, t(c.esperado)) << c.texto;
    }
    // Every full line has exactly the width: cut into slices of the width, each slice but the last is one
    // line that ends in its closing blank, and the words come back in order.
    const QString longo
        = t("Recebido de Fulano de Tal a quantia referente ao pagamento das parcelas em atraso ate hoje");
    QString r;
    Justifica_Texto(longo, 29, r);
    QStringList palavras;
    // Steps by the width, because the lines follow one another without a separator.
    for (qsizetype i = 0; i < r.size(); i += 29) {
        const QString fatia = r.mid(i, 29);
        // Leaves out the last slice, which is not filled and need not end in a blank.
        if (i + 29 < r.size()) {
            EXPECT_TRUE(fatia.endsWith(QLatin1Char(' '))) << fatia.toStdString();
            EXPECT_FALSE(fatia.startsWith(QLatin1Char(' '))) << fatia.toStdString();
        }
        // Skipping the empty parts undoes the widened gaps, so the words can be compared with the
        // original, which has single blanks.
        palavras << fatia.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    EXPECT_EQ(palavras.join(QLatin1Char(' ')), longo);
}

class TextoSistema : public AmbienteTeste { };

TEST_F(TextoSistema, TamanhoDoArquivo)
{
    QFile f(pasta(t("x.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    // The size is read from disk, so the five bytes must be flushed first.
    f.close();
    EXPECT_EQ(Tamanho_Arquivo(pasta(t("x.txt"))), 5);
    // A missing file counts as size 0 and is no error, so the result alone does not tell it from
    // an empty file.
    EXPECT_EQ(Tamanho_Arquivo(pasta(t("falta.txt"))), 0);
}

TEST_F(TextoSistema, ApagaSoOsArquivosDaPastaQueCasamComAMascara)
{
    // An ASSERT inside a lambda needs a void return and ends just the lambda. The file is left
    // empty and is closed when f goes out of scope.
    const auto criar = [](const QString& caminho) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    };
    const QString copias = pasta(t("copias"));
    // The sub-folder's own name matches the mask Backup_* too, so the test also covers a folder
    // that looks like a file to delete.
    ASSERT_TRUE(QDir().mkpath(copias + t("/Backup_sub")));
    // Two files match the mask and two do not. One matching file lies a level below and another a
    // level above, where the deletion must not reach.
    for (const char* nome : { "copias/Backup_1.fbk", "copias/BACKUP_2", "copias/Outro.txt", "copias/LEIAME",
             "copias/Backup_sub/Backup_3", "Backup_fora" })
        criar(pasta(t(nome)));
    // A link with a matching name, pointing to the file outside the folder: neither the link nor
    // its target may go.
    ASSERT_TRUE(QFile::link(pasta(t("Backup_fora")), copias + t("/Backup_link")));
    ASSERT_TRUE(QFile::link(copias, pasta(t("ligada"))));
    // Follows links, so it would report on the target; the link itself is checked further down
    // with isSymLink.
    const auto existe = [&](const char* nome) { return QFileInfo::exists(pasta(t(nome))); };

    // Refused: no folder named, a way up, a folder that is a link, a mask that names a path.
    const QString atual = QDir::currentPath();
    // The current folder is moved into copias so that an empty or blank folder name, if taken as
    // the current one, would delete files that the check below looks for. It is restored right
    // after.
    QDir::setCurrent(copias);
    Apaga_Arquivos_Pasta({}, t("*.*"));
    Apaga_Arquivos_Pasta(t(" "), t("*.*"));
    QDir::setCurrent(atual);
    // The path leads back to copias itself, yet it is refused for the ".." in it.
    Apaga_Arquivos_Pasta(copias + t("/Backup_sub/.."), t("*.*"));
    Apaga_Arquivos_Pasta(pasta(t("ligada")), t("*.*"));
    // Both kinds of slash are tried, since either could lead the mask out of the folder to
    // Backup_fora.
    Apaga_Arquivos_Pasta(copias, t("..\\Backup_*"));
    Apaga_Arquivos_Pasta(copias, t("../Backup_*"));
    // The refused calls return nothing, so the files still being there is the evidence.
    EXPECT_TRUE(existe("copias/Outro.txt") && existe("copias/Backup_1.fbk") && existe("Backup_fora"));

    Apaga_Arquivos_Pasta(copias, t("Backup_*"));
    EXPECT_FALSE(existe("copias/Backup_1.fbk"));
    EXPECT_FALSE(existe("copias/BACKUP_2")) << "names compared without regard to case";
    EXPECT_TRUE(existe("copias/Outro.txt"));
    EXPECT_TRUE(existe("copias/Backup_sub/Backup_3")) << "sub-folders are left alone";
    EXPECT_TRUE(QFileInfo(copias + t("/Backup_link")).isSymLink()) << "links are left alone";
    EXPECT_TRUE(existe("Backup_fora"));

    // "*.*" is every file, dotted or not; the trailing delimiter of the system's folder names is welcome.
    Apaga_Arquivos_Pasta(copias + t("\\"), t("*.*"));
    EXPECT_FALSE(existe("copias/Outro.txt"));
    EXPECT_FALSE(existe("copias/LEIAME"));
    // Even the widest mask stays within the one folder: the file below it and the one above it
    // remain.
    EXPECT_TRUE(existe("copias/Backup_sub/Backup_3") && existe("Backup_fora"));
}

} // namespace
} // namespace pellurix
