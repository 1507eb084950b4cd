/*
 * Writes label files from tables compiled into the program, for the model and printer pairs that
 * need no template. Each Layout holds the header of a strip and an ordered list of printer
 * commands, each tied to a column and to the kind of value it prints. Grava_Layout_Fixo_Etiqueta
 * finds the layout, walks its elements for every row, takes the product's values from a cache that
 * lives for one generation, and writes all the lines at once at the end. A pair without a layout
 * gives an empty path, which the caller reports.
 */
#include "registry/products/LayoutsEtiqueta.h"

#include "registry/products/ModelosEtiqueta.h"
#include "registry/products/ProdutoEtiqueta.h"
#include "shared/config/Configuracao.h"

#include <QFile>
#include <QHash>
#include <initializer_list>
#include <vector>

namespace pellurix {

namespace {

// What an element line prints after its command.
enum class Valor {
    T1, T2, T3, // the layout's fixed texts
    N1, N2, // the name cut in pieces of k characters
    BC, // barcode
    PR, // price, always printed
    PRm, // price, printed only when "Imprimir preço" is ticked
    UN, // unit
    E1, E2, // the company's public name, 18 characters a line
};

// One line of the file before its value is known: the command with its position and font or bar
// sizes, up to the comma before the data. The writer appends the value, so a command must keep
// that last comma.
struct Elemento {
    const char* comando;
    Valor valor;
    // Used as an index after subtracting 1, without a check, so a wrong number here would read
    // outside the row's codes.
    int coluna; // 1 to 3
};

// The entries of layouts() fill these fields by position, so a field added or moved here must be
// added or moved in every entry as well. The text pointers refer to string literals, which live as
// long as the program, so nothing has to be freed.
struct Layout {
    const char* modelo;
    const char* impressora;
    // Without folder or extension; the writer adds both. It holds neither user nor time, so a new
    // generation with the same model and printer replaces the previous file.
    const char* arquivo;
    // Length of one name piece, chosen per layout. Most layouts print two pieces, so a name longer
    // than 2 x k loses its end; with k = 19 that is after 38 characters.
    int k;
    bool aparaColuna1; // the name pieces of column 1 are trimmed
    // Per column (a column's lines and the " " closing them only when it holds a code) or, for the
    // upside-down layouts, one list for the whole strip with no " " lines.
    bool porColuna;
    // Repeated before every strip, not just at the top of the file. Its "N" command clears the
    // printer's image buffer, so that nothing from the previous strip is printed again on the next
    // one.
    std::vector<const char*> cabecalho;
    const char* t1;
    const char* t2;
    const char* t3;
    std::vector<Elemento> elementos;
};

// Stamps the same column on a group of lines, so the tables of per-column layouts need not repeat
// the number in each element.
std::vector<Elemento> coluna(int c, std::initializer_list<std::pair<const char*, Valor>> linhas)
{
    std::vector<Elemento> e;
    for (const auto& [comando, valor] : linhas)
        e.push_back({ comando, valor, c });
    return e;
}

// Keeps the order of the parts. The lines of one column must stay together, because the writer
// puts a " " line wherever the column number changes from one element to the next.
std::vector<Elemento> juntar(std::initializer_list<std::vector<Elemento>> partes)
{
    std::vector<Elemento> e;
    for (const auto& p : partes)
        e.insert(e.end(), p.begin(), p.end());
    return e;
}

const std::vector<const char*> kCabecalhoTLP01 = { "I8,A,001", "Q416,024", "q831", "rN", "S4", "D7", "ZT", "JF", "OD",
    "R8,0", "f100", "N", " " };
const std::vector<const char*> kCabecalhoGC01 = { "I8,A,001", "Q416,024", "q863", "rN", "S3", "D7", "ZT", "JF", "O",
    "R0,0", "f100", "N", " " };
const std::vector<const char*> kCabecalhoTLP02 = { "I8,A,001", " ", " ", "Q280,024", "q831", "rN", "S4", "D7", "ZT",
    "JF", "OD", "R4,0", "f100", "N" };
const std::vector<const char*> kCabecalhoGC02 = { "I8,A,001", " ", " ", "Q280,024", "q863", "rN", "S3", "D7", "ZT",
    "JF", "O", "R12,0", "f100", "N" };
const std::vector<const char*> kCabecalhoTLP03 = { "I8,A,001", " ", " ", "Q192,024", "q831", "rN", "S4", "D7", "ZT",
    "JF", "OD", "R32,0", "f100", "N" };
const std::vector<const char*> kCabecalho04 = { "I8,A,001", " ", " ", "Q160,024", "q863", "rN", "S3", "D7", "ZT", "JF",
    "O", "R12,0", "f100", "N" };
const std::vector<const char*> kCabecalhoGC05 = { "I8,A,001", " ", " ", "Q416,024", "q863", "rN", "S3", "D7", "ZT",
    "JF", "O", "R0,0", "f100", "N" };
const std::vector<const char*> kCabecalhoTLP06 = { "I8,A,001", " ", " ", "Q416,024", "q831", "rN", "S4", "D7", "ZT",
    "JF", "OD", "R8,0", "f100", "N" };

// Layout 04 is the same on both printers.
std::vector<Elemento> elementos04()
{
    // The third number of each command is the rotation, and 2 turns the text by half a circle,
    // which makes this an upside-down layout. There are elements for columns 1 and 2 only, so a
    // code in column 3 is not printed, and the price is printed whatever the price choice says.
    return { { "A392,91,2,2,1,1,N,", Valor::N1, 2 }, { "A814,120,2,2,1,1,N,", Valor::N1, 1 },
        { "B815,98,2,1,1,3,44,B,", Valor::BC, 1 }, { "B391,71,2,1,1,3,41,B,", Valor::BC, 2 },
        { "A169,60,2,2,1,1,N,", Valor::PR, 2 }, { "A597,81,2,2,1,1,N,", Valor::PR, 1 } };
}

// Built on the first call and kept from then on, so pointers to its entries stay valid. The
// headers are copied from the constants above, which must already be initialised by then; a call
// from another file's static initialiser could copy empty ones.
const std::vector<Layout>& layouts()
{
    using V = Valor;
    // The model and printer together identify an entry, and the search stops at the first match,
    // so a second entry for the same pair would never be used. The two entries of model "02" have
    // elements for column 1 only: a code present just in column 2 still prints, because
    // Gera_Etiquetas has copied it to column 1 by then.
    static const std::vector<Layout> todos = {
        { "01", "TLP2844", "Etiq_TLP2844_01", 19, true, true, kCabecalhoTLP01, "Troca com etiqueta",
            "até 15 dias após compra", "___/___/___",
            juntar({ coluna(1,
                         { { "A031,009,0,a,1,1,N,", V::T1 }, { "A014,032,0,a,1,1,N,", V::T2 },
                             { "A011,078,0,1,2,2,N,", V::T3 }, { "A004,108,0,a,1,1,N,", V::N1 },
                             { "A005,135,0,a,1,1,N,", V::N2 }, { "A005,329,0,a,1,1,N,", V::N1 },
                             { "A005,352,0,a,1,1,N,", V::N2 }, { "A027,379,0,1,2,2,N,", V::PR },
                             { "B006,168,0,1,2,6,68,B,", V::BC }, { "B006,275,0,1,2,6,31,B,", V::BC } }),
                coluna(2,
                    { { "A320,009,0,a,1,1,N,", V::T1 }, { "A299,033,0,a,1,1,N,", V::T2 },
                        { "A294,077,0,1,2,2,N,", V::T3 }, { "A282,108,0,a,1,1,N,", V::N1 },
                        { "A282,136,0,a,1,1,N,", V::N2 }, { "A279,330,0,a,1,1,N,", V::N1 },
                        { "A280,352,0,a,1,1,N,", V::N2 }, { "A319,379,0,1,2,2,N,", V::PR },
                        { "B284,166,0,1,2,6,69,B,", V::BC }, { "B284,274,0,1,2,6,31,B,", V::BC } }),
                coluna(3,
                    { { "A611,010,0,a,1,1,N,", V::T1 }, { "A580,032,0,a,1,1,N,", V::T2 },
                        { "A583,078,0,1,2,2,N,", V::T3 }, { "A573,108,0,a,1,1,N,", V::N1 },
                        { "A573,136,0,a,1,1,N,", V::N2 }, { "A568,329,0,a,1,1,N,", V::N1 },
                        { "A569,352,0,a,1,1,N,", V::N2 }, { "A600,379,0,1,2,2,N,", V::PR },
                        { "B566,275,0,1,2,6,31,B,", V::BC }, { "B565,165,0,1,2,6,69,B,", V::BC } }) }) },
        { "01", "GC420T", "Etiq_GC420t_01", 19, true, true, kCabecalhoGC01, "Troca com etiq. até",
            "15 dias após compra", "___/___/___",
            juntar({ coluna(1,
                         { { "A014,004,0,2,1,1,N,", V::T1 }, { "A015,028,0,2,1,1,N,", V::T2 },
                             { "A020,055,0,1,2,2,N,", V::T3 }, { "A007,090,0,2,1,1,N,", V::N1 },
                             { "A008,117,0,2,1,1,N,", V::N2 }, { "B009,256,0,1,2,6,31,B,", V::BC },
                             { "A008,314,0,2,1,1,N,", V::N1 }, { "A007,338,0,2,1,1,N,", V::N2 },
                             { "B009,143,0,1,2,6,64,B,", V::BC }, { "A020,361,0,1,2,2,N,", V::PR } }),
                coluna(2,
                    { { "A304,005,0,2,1,1,N,", V::T1 }, { "A305,029,0,2,1,1,N,", V::T2 },
                        { "A310,055,0,1,2,2,N,", V::T3 }, { "A300,089,0,2,1,1,N,", V::N1 },
                        { "A300,117,0,2,1,1,N,", V::N2 }, { "B300,256,0,1,2,6,31,B,", V::BC },
                        { "A300,315,0,2,1,1,N,", V::N1 }, { "A300,338,0,2,1,1,N,", V::N2 },
                        { "B300,143,0,1,2,6,63,B,", V::BC }, { "A310,361,0,1,2,2,N,", V::PR } }),
                coluna(3,
                    { { "A596,005,0,2,1,1,N,", V::T1 }, { "A598,028,0,2,1,1,N,", V::T2 },
                        { "A600,055,0,1,2,2,N,", V::T3 }, { "A592,090,0,2,1,1,N,", V::N1 },
                        { "A593,117,0,2,1,1,N,", V::N2 }, { "B586,256,0,1,2,6,31,B,", V::BC },
                        { "A589,314,0,2,1,1,N,", V::N1 }, { "A589,338,0,2,1,1,N,", V::N2 },
                        { "B586,146,0,1,2,6,61,B,", V::BC }, { "A597,361,0,1,2,2,N,", V::PR } }) }) },
        { "02", "TLP2844", "Etiq_TLP2844_02", 21, false, true, kCabecalhoTLP02, "", "", "",
            coluna(1,
                { { "B161,103,0,1,3,9,30,B,", V::BC }, { "A0,46,0,1,4,4,N,", V::N1 },
                    { "A0,171,0,1,4,4,N,", V::PR } }) },
        { "02", "GC420T", "Etiq_GC420t_02", 22, false, true, kCabecalhoGC02, "", "", "",
            coluna(1,
                { { "A55,0,0,1,3,3,N,", V::N1 }, { "A55,47,0,1,3,3,N,", V::N2 }, { "B54,90,0,1,2,6,73,B,", V::BC },
                    { "A310,135,0,1,2,2,N,", V::UN }, { "A370,101,0,3,3,3,N,", V::PR } }) },
        { "03", "TLP2844", "Etiq_TLP2844_03", 16, true, false, kCabecalhoTLP03, "", "", "",
            { { "A157,42,2,2,1,1,N,", V::PRm, 3 }, { "A439,42,2,2,1,1,N,", V::PRm, 2 },
                { "A708,40,2,2,1,1,N,", V::PRm, 1 }, { "A765,167,2,2,1,1,N,", V::N2, 1 },
                { "A218,167,2,2,1,1,N,", V::N2, 3 }, { "A218,185,2,2,1,1,N,", V::N1, 3 },
                { "A495,167,2,2,1,1,N,", V::N2, 2 }, { "A495,186,2,2,1,1,N,", V::N1, 2 },
                { "A766,185,2,2,1,1,N,", V::N1, 1 }, { "B211,146,2,1,1,3,72,B,", V::BC, 3 },
                { "B762,144,2,1,1,3,72,B,", V::BC, 1 }, { "B489,146,2,1,1,3,72,B,", V::BC, 2 } } },
        { "04", "TLP2844", "Etiq_TLP2844_04", 33, false, false, kCabecalho04, "", "", "", elementos04() },
        { "04", "GC420T", "Etiq_GC420T_04", 33, false, false, kCabecalho04, "", "", "", elementos04() },
        { "05", "GC420T", "Etiq_GC420T_05", 21, true, true, kCabecalhoGC05, "", "", "",
            juntar({ coluna(1,
                         { { "B6,260,0,1,2,6,31,B,", V::BC }, { "B6,133,0,1,2,6,66,B,", V::BC },
                             { "A7,61,0,3,1,1,N,", V::E2 }, { "A7,35,0,3,1,1,N,", V::E1 },
                             { "A76,359,0,3,1,1,N,", V::PRm }, { "A6,108,0,2,1,1,N,", V::N2 },
                             { "A9,338,0,2,1,1,N,", V::N2 }, { "A9,318,0,2,1,1,N,", V::N1 },
                             { "A6,85,0,2,1,1,N,", V::N1 } }),
                coluna(2,
                    { { "B295,258,0,1,2,6,31,B,", V::BC }, { "B295,132,0,1,2,6,68,B,", V::BC },
                        { "A296,59,0,3,1,1,N,", V::E2 }, { "A296,35,0,3,1,1,N,", V::E1 },
                        { "A372,364,0,3,1,1,N,", V::PRm }, { "A296,109,0,2,1,1,N,", V::N2 },
                        { "A299,339,0,2,1,1,N,", V::N2 }, { "A299,318,0,2,1,1,N,", V::N1 },
                        { "A295,85,0,2,1,1,N,", V::N1 } }),
                coluna(3,
                    { { "B588,258,0,1,2,6,31,B,", V::BC }, { "B588,130,0,1,2,6,68,B,", V::BC },
                        { "A588,59,0,3,1,1,N,", V::E2 }, { "A588,34,0,3,1,1,N,", V::E1 },
                        { "A664,359,0,3,1,1,N,", V::PRm }, { "A588,107,0,2,1,1,N,", V::N2 },
                        { "A591,339,0,2,1,1,N,", V::N2 }, { "A591,318,0,2,1,1,N,", V::N1 },
                        { "A587,83,0,2,1,1,N,", V::N1 } }) }) },
        { "06", "TLP2844", "Etiq_TLP2844_06", 20, true, true, kCabecalhoTLP06, "", "", "",
            juntar({ coluna(1,
                         { { "B0,111,0,1,2,6,79,B,", V::BC }, { "B0,270,0,1,2,6,30,B,", V::BC },
                             { "A20,374,0,1,2,2,N,", V::PRm }, { "A2,79,0,2,1,1,N,", V::N2 },
                             { "A1,353,0,2,1,1,N,", V::N2 }, { "A0,330,0,2,1,1,N,", V::N1 },
                             { "A2,51,0,2,1,1,N,", V::N1 } }),
                coluna(2,
                    { { "B280,110,0,1,2,6,81,B,", V::BC }, { "B279,269,0,1,2,6,31,B,", V::BC },
                        { "A308,376,0,1,2,2,N,", V::PRm }, { "A287,80,0,2,1,1,N,", V::N2 },
                        { "A287,353,0,2,1,1,N,", V::N2 }, { "A287,331,0,2,1,1,N,", V::N1 },
                        { "A287,51,0,2,1,1,N,", V::N1 } }),
                coluna(3,
                    { { "B567,109,0,1,2,6,81,B,", V::BC }, { "B568,271,0,1,2,6,31,B,", V::BC },
                        { "A591,376,0,1,2,2,N,", V::PRm }, { "A575,79,0,2,1,1,N,", V::N2 },
                        { "A573,353,0,2,1,1,N,", V::N2 }, { "A573,330,0,2,1,1,N,", V::N1 },
                        { "A575,52,0,2,1,1,N,", V::N1 } }) }) },
    };
    return todos;
}

// Both texts must match exactly. Null is the normal answer for a pair without a fixed layout, such
// as model "05" on the TLP2844, and both callers turn it into an empty text.
const Layout* layoutDe(const QString& modelo, const QString& impressora)
{
    for (const Layout& l : layouts()) {
        if (modelo == QLatin1String(l.modelo) && impressora == QLatin1String(l.impressora))
            return &l;
    }
    return nullptr;
}

// The values of one column's product, read once per generation.
struct ValoresColuna {
    QString nome;
    QString barras;
    QString preco;
    QString unidade;
};

// Keeps what was read for each code, so a product that appears in ten rows and three columns is
// read once. An object serves a single generation, so a price changed in between shows in the next
// file.
class LeitorProdutos {
public:
    // The reference points into the hash and may become invalid when another code is inserted, so
    // it must be used before the next call. The writer does so: it asks again for every element
    // and keeps the reference only within that step.
    const ValoresColuna& valores(const QString& codigo)
    {
        auto it = m_lidos.find(codigo);
        if (it == m_lidos.end()) {
            const ProdutoEtiqueta p = Le_Produto_Etiqueta(codigo);
            // The price is formatted here, once per product, and the elements print the finished
            // text.
            it = m_lidos.insert(codigo,
                { p.nome, p.barras, QStringLiteral("R$ ") + Preco_Etiqueta_Com_Milhar(p.preco), p.medida });
        }
        return *it;
    }

private:
    QHash<QString, ValoresColuna> m_lidos;
};

// With k = 19, "CAMISETA POLO MANGA CURTA" gives "CAMISETA POLO MANGA" and " CURTA". Column 1 of a
// layout with aparaColuna1 prints "CURTA", while columns 2 and 3 keep the leading blank, which
// shifts their text by one character. A piece beyond the end of the name is empty, and its command
// is still written.
QString pedacoDoNome(const Layout& l, const QString& nome, int pedaco, int coluna)
{
    const QString p = nome.mid(pedaco * l.k, l.k);
    return l.aparaColuna1 && coluna == 1 ? p.trimmed() : p;
}

} // namespace

QString Nome_Layout_Fixo_Etiqueta(const QString& modelo, const QString& impressora)
{
    const Layout* l = layoutDe(modelo, impressora);
    return l ? QString::fromLatin1(l->arquivo) : QString();
}

// Expects codes already trimmed, as LinhaEtiqueta::codigos gives them. Nothing reaches the disk
// until every row has been turned into lines, and an empty result means that there is no layout or
// that the writing failed.
QString Grava_Layout_Fixo_Etiqueta(
    const QString& modelo, const QString& impressora, const QList<CodigosEtiqueta>& linhas, bool imprimePreco)
{
    const Layout* l = layoutDe(modelo, impressora);
    if (!l)
        return {};
    const QString arquivo = Pasta_Dados_Etiquetas() + QString::fromLatin1(l->arquivo) + QStringLiteral(".prn");
    // The name is the same at every generation, so the old file goes first; otherwise a failed
    // writing could leave the previous labels in place under the current name.
    QFile::remove(arquivo);
    const QString empresa = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME_FANTASIA"));
    LeitorProdutos produtos;
    QStringList saida;
    for (const CodigosEtiqueta& codigos : linhas) {
        // On a per-column layout an empty row is not skipped: it writes its header and its "P1"
        // with no elements between them, so the strip comes out blank.
        const bool vazia = codigos[0].trimmed().isEmpty() && codigos[1].trimmed().isEmpty()
            && codigos[2].trimmed().isEmpty();
        // An empty row between others prints nothing on the upside-down layouts (they have no per-column
        // lines to leave out).
        if (vazia && !l->porColuna)
            continue;
        for (const char* c : l->cabecalho)
            saida << QString::fromUtf8(c);
        // Zero means that no column has been written yet in this strip, which keeps a " " line
        // from appearing before the first one.
        int colunaAtual = 0;
        for (const Elemento& e : l->elementos) {
            const QString& codigo = codigos[e.coluna - 1];
            // Comes before colunaAtual is updated, so an empty column leaves no trace. With codes
            // in columns 1 and 3 the strip holds the lines of column 1, a " ", the lines of column
            // 3 and the closing " ".
            if (l->porColuna && codigo.trimmed().isEmpty())
                continue;
            if (l->porColuna && colunaAtual != 0 && colunaAtual != e.coluna)
                saida << QStringLiteral(" ");
            colunaAtual = e.coluna;
            // Leaves out the whole command, not just its value. The column has already been
            // recorded above, so its closing " " line does not depend on the price being printed.
            if (e.valor == Valor::PRm && !imprimePreco)
                continue;
            // On the upside-down layouts a blank code would get this far and be read as a product.
            // Gera_Etiquetas prevents it by filling the empty columns of any row that has a code,
            // and wholly empty rows were skipped above.
            const ValoresColuna& p = produtos.valores(codigo);
            QString valor;
            switch (e.valor) {
            case Valor::T1:
                valor = QString::fromUtf8(l->t1);
                break;
            case Valor::T2:
                valor = QString::fromUtf8(l->t2);
                break;
            case Valor::T3:
                valor = QString::fromUtf8(l->t3);
                break;
            case Valor::N1:
                valor = pedacoDoNome(*l, p.nome, 0, e.coluna);
                break;
            case Valor::N2:
                valor = pedacoDoNome(*l, p.nome, 1, e.coluna);
                break;
            case Valor::BC:
                valor = p.barras;
                break;
            case Valor::PR:
            // Both kinds print the same text; they differ only in the check above, which PR does
            // not go through.
            case Valor::PRm:
                valor = p.preco;
                break;
            case Valor::UN:
                valor = p.unidade;
                break;
            // The company's name is cut at fixed places and not between words: characters 1 to 18
            // go on the first line, 19 to 36 on the second, and the rest is not printed.
            case Valor::E1:
                valor = empresa.mid(0, 18);
                break;
            case Valor::E2:
                valor = empresa.mid(18, 18);
                break;
            }
            // The value passes through Texto_Campo_Epl and is not appended raw, since names and
            // other registered texts can hold characters that have a meaning in the command
            // language.
            saida << QString::fromLatin1(e.comando) + Texto_Campo_Epl(valor);
        }
        // Closes the last column written, as the change of column inside the loop only closes the
        // ones before it.
        if (l->porColuna && colunaAtual != 0)
            saida << QStringLiteral(" ");
        // Prints one copy of the strip. Further copies do not come from this number but from
        // Imprime_Etiquetas, which sends the whole file again for each.
        saida << QStringLiteral("P1") << QStringLiteral(" ");
    }
    if (!Grava_Linhas_Etiqueta(saida, arquivo))
        return {};
    return arquivo;
}

} // namespace pellurix
