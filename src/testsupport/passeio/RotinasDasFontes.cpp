/*
 * Builds a call graph of a C++ source tree from its text alone, without a compiler. Each file is
 * first blanked, so that braces and names come from code only, then cut into scopes and routine
 * bodies, and the words of each body are matched against the names of the routines found. Offsets
 * are the shared currency: blanked and original text have equal length, so a range found in one
 * cuts the other. Reading must finish for all files before linking starts, because a body may name
 * a routine of a file read later. The links are by name and not by type, so they are approximate;
 * a walk over them then answers what a set of roots reaches and through whom.
 */
#include "testsupport/passeio/RotinasDasFontes.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace pellurix::passeio::fontes {

namespace {

bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The position is that of the literal's first character in the file (the R of a raw string), which
// is what places it inside or outside a body later.
struct Literal {
    qsizetype posicao;
    QString texto;
};

// The text with its comments, the contents of its string and character literals and its preprocessor lines turned
// into spaces (line breaks kept), so braces and names are read from code alone; the string literals apart.
QString blanquear(const QString& t, QList<Literal>& literais)
{
    // The copy is only overwritten, never shortened: index k means the same character in both
    // texts, and the callers rely on that.
    QString c = t;
    const qsizetype n = t.size();
    const auto apagar = [&c](qsizetype de, qsizetype ate) {
        for (qsizetype k = de; k < ate; ++k)
            if (c[k] != QLatin1Char('\n'))
                c[k] = QLatin1Char(' ');
    };
    // True while only blanks or comments have been seen since the line break, so a # in the middle
    // of a line is not taken for a directive.
    bool inicioDeLinha = true;
    for (qsizetype i = 0; i < n;) {
        const QChar ch = t[i];
        const QChar prox = i + 1 < n ? t[i + 1] : QChar();
        if (ch == QLatin1Char('/') && prox == QLatin1Char('/')) {
            const qsizetype fim = t.indexOf(QLatin1Char('\n'), i);
            const qsizetype ate = fim < 0 ? n : fim;
            apagar(i, ate);
            // Stops on the line break itself, not after it, so the main loop still sees it and
            // marks the start of a line.
            i = ate;
            continue;
        }
        if (ch == QLatin1Char('/') && prox == QLatin1Char('*')) {
            const qsizetype fim = t.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            apagar(i, ate);
            i = ate;
            continue;
        }
        // A raw string ends only at its own delimiter: for R"x(a"b)x" the closing text is )x" and
        // the inner quote ends nothing. It must be tested before the plain quote, and a name that
        // merely ends in R does not count.
        if (ch == QLatin1Char('R') && prox == QLatin1Char('"') && (i == 0 || !letraDeNome(t[i - 1]))) {
            const qsizetype abre = t.indexOf(QLatin1Char('('), i);
            const QString fecho = QLatin1Char(')') + t.mid(i + 2, abre - i - 2) + QLatin1Char('"');
            const qsizetype fim = t.indexOf(fecho, abre);
            const qsizetype ate = fim < 0 ? n : fim + fecho.size();
            literais.append({ i, t.mid(abre + 1, fim - abre - 1) });
            apagar(i + 2, ate - 1);
            i = ate;
            continue;
        }
        // An apostrophe after a letter or digit is a digit separator, as in 1'000, and opens no
        // literal.
        if (ch == QLatin1Char('"') || (ch == QLatin1Char('\'') && (i == 0 || !letraDeNome(t[i - 1])))) {
            qsizetype j = i + 1;
            // A backslash takes the next character with it, so \" does not close the literal. The
            // jump of two can pass the end of the text, hence the min below.
            while (j < n && t[j] != ch && t[j] != QLatin1Char('\n'))
                j += t[j] == QLatin1Char('\\') ? 2 : 1;
            if (ch == QLatin1Char('"'))
                literais.append({ i, t.mid(i + 1, j - i - 1) });
            // The quotes themselves stay, which is why a linkage block can still be recognised
            // later by extern followed by a quote.
            apagar(i + 1, std::min(j, n));
            i = j + 1;
            inicioDeLinha = false;
            continue;
        }
        if (ch == QLatin1Char('#') && inicioDeLinha) {
            qsizetype j = i;
            // A backslash right before the line break continues the directive, so a macro of
            // several lines is blanked whole and its braces never upset the nesting.
            while (j < n && (t[j] != QLatin1Char('\n') || t[j - 1] == QLatin1Char('\\')))
                ++j;
            apagar(i, j);
            i = j;
            continue;
        }
        if (ch == QLatin1Char('\n'))
            inicioDeLinha = true;
        else if (!ch.isSpace())
            inicioDeLinha = false;
        ++i;
    }
    return c;
}

// Expects `abre` to stand on an opening brace. When the braces do not balance, the last index of
// the text is returned, so the caller's scan ends there instead of running past it.
qsizetype fechoDe(const QString& c, qsizetype abre)
{
    int nivel = 0;
    for (qsizetype j = abre; j < c.size(); ++j) {
        if (c[j] == QLatin1Char('{'))
            ++nivel;
        else if (c[j] == QLatin1Char('}') && --nivel == 0)
            return j;
    }
    return c.size() - 1;
}

// Words of a head that are no routine's name before its parameter list.
const QSet<QString>& naoSaoRotinas()
{
    static const QSet<QString> palavras { QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
        QStringLiteral("switch"), QStringLiteral("return"), QStringLiteral("catch"), QStringLiteral("sizeof"),
        QStringLiteral("decltype"), QStringLiteral("alignof"), QStringLiteral("Q_DECLARE_METATYPE") };
    return palavras;
}

// Reads the heads and bodies of a scope (the file, a namespace, a class): `classe` names the class whose body it is.
class LeitorDeEscopo {
public:
    LeitorDeEscopo(const QString& codigo, const QString& texto, const QList<Literal>& literais, const QString& arquivo,
        QList<Rotina>& rotinas, QHash<QString, QStringList>& bases)
        : c(codigo)
        , t(texto)
        , m_literais(literais)
        , m_arquivo(arquivo)
        , m_rotinas(rotinas)
        , m_bases(bases)
    {
    }

    // Scans one nesting level: each brace block is handed over whole and then jumped, so `i` meets
    // only the braces of this scope. The text between `inicio` and a brace is the block's head.
    // `local` is true inside an unnamed namespace, at whatever depth.
    void ler(qsizetype de, qsizetype ate, const QString& classe, bool local)
    {
        qsizetype inicio = de; // of the current head
        for (qsizetype i = de; i < ate; ++i) {
            const QChar ch = c[i];
            if (ch == QLatin1Char(';') || ch == QLatin1Char('}')) {
                inicio = i + 1;
                continue;
            }
            // Only a single colon can end an access label; one that is half of :: is passed over.
            // Without dropping the label, "public:" would stick to the head of the first member
            // after it. Any other colon, such as that of a base list, stays in the head.
            if (ch == QLatin1Char(':') && i > de && c[i - 1] != QLatin1Char(':') && i + 1 < ate
                && c[i + 1] != QLatin1Char(':')) {
                static const QRegularExpression rotulo(
                    QStringLiteral("^\\s*(public|private|protected|signals|Q_SIGNALS)(\\s+(slots|Q_SLOTS))?\\s*$"));
                if (rotulo.match(c.mid(inicio, i - inicio)).hasMatch())
                    inicio = i + 1;
                continue;
            }
            if (ch != QLatin1Char('{'))
                continue;
            const qsizetype fecho = fechoDe(c, i);
            const QString cabeca = c.mid(inicio, i - inicio).simplified();
            // `inicio` is left alone here, so the head keeps growing until the brace of the real
            // body.
            if (chaveDeInicializacao(cabeca)) {
                i = fecho; // a member initialised with braces in a constructor's list: the head goes on
                continue;
            }
            lerBloco(cabeca, i, fecho, classe, local);
            i = fecho;
            inicio = fecho + 1;
        }
    }

private:
    // "X::X(a) : m(a), n{" — the brace belongs to the initialiser list, not to the body.
    static bool chaveDeInicializacao(const QString& cabeca)
    {
        // For "X::X(int a) : m(a), n" the head ends in a name, so the brace initialises n. For
        // "X::X(int a) : m(a), n{1}" it ends in a brace, so the next one opens the body.
        static const QRegularExpression lista(QStringLiteral("\\)\\s*(noexcept\\s*)?:[^:].*[A-Za-z_0-9>]$"));
        return lista.match(cabeca).hasMatch();
    }

    // Sorts a block by its head, in an order that matters: namespace, type, then routine. Scopes
    // are read recursively, while a routine's body is stored and not searched for further heads,
    // so lambdas and types inside it count as part of that routine.
    void lerBloco(const QString& cabecaInteira, qsizetype abre, qsizetype fecho, const QString& classe, bool local)
    {
        static const QRegularExpression modelo(QStringLiteral("^template\\s*<[^{]*?>\\s*"));
        QString cabeca = cabecaInteira;
        // The patterns below are anchored at the start of the head, so a template prefix would
        // hide the type or namespace keyword behind it.
        cabeca.remove(modelo);
        static const QRegularExpression espaco(QStringLiteral("^(inline\\s+)?namespace\\b\\s*(\\w*)"));
        if (const auto m = espaco.match(cabeca); m.hasMatch() || cabeca.startsWith(QLatin1String("extern \""))) {
            ler(abre + 1, fecho, classe, local || (m.hasMatch() && m.captured(2).isEmpty()));
            return;
        }
        static const QRegularExpression tipo(
            QStringLiteral("^(?:[A-Za-z_]\\w*\\s+)*?(class|struct|union|enum)\\b(?:\\s+[A-Z_]+_EXPORT)?\\s*(\\w*)"));
        // A parenthesis before the first colon means a routine whose return type is written with
        // the keyword, as in "struct X f(int a)", and not a type definition.
        if (const auto m = tipo.match(cabeca);
            m.hasMatch() && !cabeca.section(QLatin1Char(':'), 0, 0).contains(QLatin1Char('('))) {
            if (m.captured(1) == QLatin1String("enum"))
                return;
            // Takes the last part of each base's name, so "public a::B, C" gives B and C. Classes
            // are known by their bare name throughout, and equal names in different namespaces
            // share one entry.
            static const QRegularExpression base(
                QStringLiteral("(?:public|protected|private)?\\s*(?:\\w+::)*(\\w+)\\s*(?:<[^,]*>)?\\s*(?:,|$)"));
            if (const qsizetype doisPontos = cabeca.indexOf(QLatin1Char(':'));
                doisPontos > 0 && !m.captured(2).isEmpty())
                for (auto b = base.globalMatch(cabeca.mid(doisPontos + 1)); b.hasNext();)
                    m_bases[m.captured(2)] << b.next().captured(1);
            // Members of an unnamed struct or union are credited to the class around it.
            ler(abre + 1, fecho, m.captured(2).isEmpty() ? classe : m.captured(2), local);
            return;
        }
        const qsizetype parenteses = cabeca.indexOf(QLatin1Char('('));
        // An equals sign before the parameter list marks a variable, as in "auto f = [&](int x)".
        // One after it is only a default argument, and one belonging to an operator's name is let
        // through.
        const qsizetype igual = cabeca.indexOf(QLatin1Char('='));
        if (parenteses < 0
            || (igual >= 0 && igual < parenteses && !cabeca.left(parenteses).contains(QLatin1String("operator"))))
            return; // an initialiser, a lambda kept in a variable
        static const QRegularExpression nome(QStringLiteral("((?:\\w+\\s*::\\s*)*)(~?\\w+|operator\\s*\\S+)\\s*$"));
        const auto m = nome.match(cabeca.left(parenteses));
        if (!m.hasMatch() || naoSaoRotinas().contains(m.captured(2)))
            return;
        Rotina r;
        r.nome = m.captured(2).remove(QLatin1Char(' '));
        const QStringList qualificadores = m.captured(1).split(QStringLiteral("::"), Qt::SkipEmptyParts);
        // Outside a class body the class comes from the qualifier nearest the name: "a::B::f"
        // gives B. This is taken for a class even if B is a namespace.
        r.classe = qualificadores.isEmpty() ? classe : qualificadores.constLast().trimmed();
        r.arquivo = m_arquivo;
        static const QRegularExpression estatica(QStringLiteral("^(?:\\w+\\s+)*static\\b"));
        // Only free routines can be local. A static member function is visible to other files, so
        // static counts only without a class.
        r.local = r.classe.isEmpty() && (local || estatica.match(cabeca).hasMatch());
        const QString parametros = cabeca.mid(parenteses);
        r.recebeTrabalho
            = parametros.contains(QLatin1String("std::function")) || parametros.contains(QLatin1String("&&"));
        // Both cuts include the braces. The blanked one is searched for names; the other keeps the
        // comments and literals as written.
        r.corpo = c.mid(abre, fecho - abre + 1);
        r.original = t.mid(abre, fecho - abre + 1);
        QStringList textos;
        // The literals were collected in rising position, which the binary search needs. Those of
        // a constructor's initialiser list lie before `abre` and are left out.
        const auto primeiro = std::lower_bound(m_literais.cbegin(), m_literais.cend(), abre,
            [](const Literal& l, qsizetype posicao) { return l.posicao < posicao; });
        for (auto l = primeiro; l != m_literais.cend() && l->posicao < fecho; ++l)
            textos << l->texto;
        r.textos = textos.join(QLatin1Char(' '));
        m_rotinas << r;
    }

    // The reader holds references to its caller's texts and lists and so must not outlive them;
    // what it finds goes straight into the last two.
    const QString& c;
    const QString& t;
    const QList<Literal>& m_literais;
    const QString m_arquivo;
    QList<Rotina>& m_rotinas;
    QHash<QString, QStringList>& m_bases;
};

// "a/b/c.cpp" gives "a/b"; a file directly under the root gives an empty folder.
QString pastaDe(const QString& arquivo)
{
    return arquivo.section(QLatin1Char('/'), 0, -2);
}

// The file without its extension: a source and its header are one unit.
QString unidadeDe(const QString& arquivo)
{
    return arquivo.left(arquivo.lastIndexOf(QLatin1Char('.')));
}

bool deTeste(const QString& arquivo)
{
    return arquivo.startsWith(QLatin1String("testsupport/"));
}

// The system's routines are named Capitalised_With_Underscores: such a name means the routine wherever it is written.
bool nomeDoSistema(const QString& nome)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Z][A-Za-z0-9]*_\\w"));
    return forma.match(nome).hasMatch();
}

} // namespace

QString Rotina::descricao() const
{
    return arquivo + QStringLiteral(": ") + (classe.isEmpty() ? QString() : classe + QStringLiteral("::")) + nome;
}

Fontes::Fontes(const QString& raiz)
{
    // Routines carry paths relative to the root, and the "testsupport/" test depends on that form.
    const QString prefixo = QDir(raiz).absolutePath() + QLatin1Char('/');
    QDirIterator it(
        raiz, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    QStringList arquivos;
    while (it.hasNext()) {
        const QString caminho = QFileInfo(it.next()).absoluteFilePath();
        if (!caminho.contains(QLatin1String("/tests/")))
            arquivos << caminho;
    }
    // The directory iterator promises no order. Sorting fixes the index of each routine, and with
    // it the order of the links and of the walk.
    arquivos.sort();
    for (const QString& caminho : std::as_const(arquivos)) {
        QFile f(caminho);
        // A file that cannot be opened is left out without notice, and its routines are then
        // missing from the graph.
        if (f.open(QIODevice::ReadOnly))
            lerArquivo(caminho.mid(prefixo.size()), QString::fromUtf8(f.readAll()));
    }
    ligar();
}

void Fontes::lerArquivo(const QString& arquivo, const QString& texto)
{
    QList<Literal> literais;
    const QString codigo = blanquear(texto, literais);
    m_textos.insert(arquivo, texto);
    m_codigos.insert(arquivo, codigo);
    LeitorDeEscopo(codigo, texto, literais, arquivo, m_rotinas, m_bases).ler(0, codigo.size(), {}, false);
}

// Two passes: the name indexes must be complete before the first body is linked. The first pass
// appends to them, so running it again would enter each routine twice.
void Fontes::ligar()
{
    for (qsizetype i = 0; i < m_rotinas.size(); ++i) {
        const Rotina& r = m_rotinas.at(i);
        if (r.classe.isEmpty()) {
            m_livres[r.nome] << int(i);
            continue;
        }
        m_metodos[r.nome] << int(i);
        m_daClasse[r.classe + QStringLiteral("::") + r.nome] << int(i);
        // Holds only classes with at least one routine body read. A qualifier not found here is
        // treated as a namespace.
        m_classes.insert(r.classe);
    }
    for (qsizetype i = 0; i < m_rotinas.size(); ++i)
        ligar(int(i));
}

// The words of a file and of the header beside it, read from blanked code and kept after the first
// request. The reference points into the cache, so use it before asking for another file, since an
// insertion may move the entries.
const QSet<QString>& Fontes::nomesDoArquivo(const QString& arquivo)
{
    auto it = m_nomesDoArquivo.find(arquivo);
    if (it != m_nomesDoArquivo.end())
        return *it;
    QSet<QString> nomes;
    static const QRegularExpression palavra(QStringLiteral("[A-Za-z_]\\w*"));
    for (const QString& a : { arquivo, unidadeDe(arquivo) + QStringLiteral(".h") })
        for (auto m = palavra.globalMatch(m_codigos.value(a)); m.hasNext();)
            nomes.insert(m.next().captured());
    return *m_nomesDoArquivo.insert(arquivo, nomes);
}

// Climbs from the class to its bases. If B derives from A and the file mentions only A, B still
// qualifies, so a call through a pointer to A reaches B's override. The set of visited names ends
// the search even when bases repeat or form a circle.
bool Fontes::nomeiaAClasse(const QString& arquivo, const QString& classe)
{
    QStringList fila { classe };
    QSet<QString> vistas;
    while (!fila.isEmpty()) {
        const QString k = fila.takeFirst();
        if (vistas.contains(k))
            continue;
        vistas.insert(k);
        if (nomesDoArquivo(arquivo).contains(k))
            return true;
        // Through the program's own bases: Qt's are named everywhere and say nothing of which class is meant.
        static const QRegularExpression deQt(QStringLiteral("^Q[A-Z]"));
        for (const QString& base : m_bases.value(k))
            if (!deQt.match(base).hasMatch())
                fila << base;
    }
    return false;
}

// A name in a body reaches:
// - written `Classe::nome`, that class's member functions of the name (a namespace's: its free functions);
// - written `x.nome` or `x->nome`, the member functions of the name, of a class named in the caller's file (or its
//   header) or of the caller's own class; all of them when one class alone has such a member;
// - called bare (`nome(`, `nome{`), the free functions of the name, the caller's class's members and the name's class's
//   constructors;
// - otherwise (a routine passed as a value), free functions of the name in the caller's folder, or a system routine's
//   name anywhere.
// A local routine is reached from its own file and its header only; the program never reaches the tests' support.
void Fontes::ligar(int indice)
{
    Rotina& r = m_rotinas[indice];
    const QString& c = r.corpo;
    QSet<int> nomeadas;
    // Every candidate passes through here, whichever rule proposed it. The routine itself is
    // dropped, so recursion leaves no link.
    const auto aceitar = [&](const QList<int>& candidatas) {
        for (int j : candidatas) {
            const Rotina& alvo = m_rotinas.at(j);
            if (j == indice || (alvo.local && unidadeDe(alvo.arquivo) != unidadeDe(r.arquivo))
                || (deTeste(alvo.arquivo) && !deTeste(r.arquivo)))
                continue;
            nomeadas.insert(j);
        }
    };
    const qsizetype n = c.size();
    for (qsizetype i = 0; i < n;) {
        // A word starts at a letter or underscore not preceded by a name character, so the x of
        // 0x1F starts none.
        if (!(c[i].isLetter() || c[i] == QLatin1Char('_')) || (i > 0 && letraDeNome(c[i - 1]))) {
            ++i;
            continue;
        }
        qsizetype fim = i;
        while (fim < n && letraDeNome(c[fim]))
            ++fim;
        const QString nome = c.mid(i, fim - i);
        qsizetype antes = i - 1;
        while (antes >= 0 && c[antes].isSpace())
            --antes;
        qsizetype depois = fim;
        while (depois < n && c[depois].isSpace())
            ++depois;
        i = fim;
        // The brace counts as a call for the sake of constructions such as `Nome{...}`.
        const bool chamada = depois < n && (c[depois] == QLatin1Char('(') || c[depois] == QLatin1Char('{'));
        if (antes >= 1 && c[antes] == QLatin1Char(':') && c[antes - 1] == QLatin1Char(':')) {
            // Only the nearest qualifier is read: in "a::B::f" it is B. When nothing usable stands
            // there, as in "::f", the free functions are tried.
            qsizetype q = antes - 2;
            while (q >= 0 && c[q].isSpace())
                --q;
            qsizetype qi = q;
            while (qi >= 0 && letraDeNome(c[qi]))
                --qi;
            const QString qualificador = c.mid(qi + 1, q - qi);
            aceitar(m_classes.contains(qualificador) ? m_daClasse.value(qualificador + QStringLiteral("::") + nome)
                                                     : m_livres.value(nome));
            continue;
        }
        if (antes >= 0
            && (c[antes] == QLatin1Char('.')
                || (antes >= 1 && c[antes] == QLatin1Char('>') && c[antes - 1] == QLatin1Char('-')))) {
            // No call is required after the name, so a member merely mentioned links too. Names
            // that no class of the program defines, such as those found only in Qt, end here.
            const QList<int> metodos = m_metodos.value(nome);
            if (metodos.isEmpty())
                continue;
            QSet<QString> classes;
            for (int j : metodos)
                classes.insert(m_rotinas.at(j).classe);
            // With a single owner there is nothing to choose, which also covers objects declared
            // with auto whose class the file never names.
            if (classes.size() == 1) {
                aceitar(metodos);
                continue;
            }
            // Several classes share the name and the object's type is unknown, so every plausible
            // class is kept: the result may hold too many links.
            QList<int> escolhidos;
            for (int j : metodos)
                if (m_rotinas.at(j).classe == r.classe || nomeiaAClasse(r.arquivo, m_rotinas.at(j).classe))
                    escolhidos << j;
            aceitar(escolhidos);
            continue;
        }
        if (chamada) {
            // The three lookups add up rather than exclude each other. The last finds
            // constructors, which are stored as "X::X".
            aceitar(m_livres.value(nome));
            if (!r.classe.isEmpty())
                aceitar(m_daClasse.value(r.classe + QStringLiteral("::") + nome));
            aceitar(m_daClasse.value(nome + QStringLiteral("::") + nome));
            continue;
        }
        // This is a copy, so the filter below leaves the index untouched. A word without a call is
        // often just a variable, and the folder limit keeps chance matches down.
        QList<int> livres = m_livres.value(nome);
        if (!r.classe.isEmpty())
            livres += m_daClasse.value(r.classe + QStringLiteral("::") + nome);
        const bool doSistema = nomeDoSistema(nome);
        livres.removeIf([&](int j) { return !doSistema && pastaDe(m_rotinas.at(j).arquivo) != pastaDe(r.arquivo); });
        aceitar(livres);
    }
    r.nomeadas = QList<int>(nomeadas.cbegin(), nomeadas.cend());
    // A QSet has no fixed order; sorting makes the links, and the parents chosen in `alcancadas`,
    // the same in each run.
    std::sort(r.nomeadas.begin(), r.nomeadas.end());
}

// Breadth-first walk giving, for each routine reached, the one that first led to it, and -1 for a
// root. If 4 names 7, and 7 names 4 and 9, the root 4 gives 4: -1, 7: 4, 9: 7. Following the
// values back from 9 gives a shortest path, 9, 7, 4.
QHash<int, int> Fontes::alcancadas(const QList<int>& raizes) const
{
    QHash<int, int> quem;
    QList<int> fila;
    for (int r : raizes) {
        quem.insert(r, -1);
        fila << r;
    }
    // The queue grows while it is read, so the size is checked anew each time. A routine is queued
    // only when first seen, which ends the walk on circular calls; a root given twice is merely
    // expanded twice.
    for (qsizetype k = 0; k < fila.size(); ++k) {
        const int atual = fila.at(k);
        for (int j : m_rotinas.at(atual).nomeadas) {
            if (quem.contains(j))
                continue;
            quem.insert(j, atual);
            fila << j;
        }
    }
    return quem;
}

} // namespace pellurix::passeio::fontes
