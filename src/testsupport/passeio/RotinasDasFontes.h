#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The routines of the sources and the routines each one names, read by patterns, not by a compiler: a routine is a
// body after a head with a parameter list at namespace or class scope; a name in a body reaches the routines of that
// name that it could mean (see Fontes::ligar). Comments, texts and preprocessor lines are blanked before reading.
namespace pellurix::passeio::fontes {

struct Rotina {
    QString nome; // unqualified: "Grava_Compra", "tentar"
    QString classe; // the class a member function belongs to; empty for a free function
    QString arquivo; // relative to the sources' folder
    bool local = false; // anonymous namespace or static: seen from its own file (and that file's header) only
    bool recebeTrabalho = false; // its parameters take a callable (std::function or a forwarded template)
    QString corpo; // the body, with comments and texts blanked
    QString original; // the body as written
    QString textos; // the texts (string literals) of the body, in order, joined by spaces
    QList<int> nomeadas; // the routines the body names, by index

    // "arquivo: Classe::nome".
    QString descricao() const;
};

class Fontes {
public:
    // Every .cpp and .h under `raiz` outside the tests' folders.
    explicit Fontes(const QString& raiz);

    const QList<Rotina>& rotinas() const { return m_rotinas; }
    int arquivos() const { return m_textos.size(); }
    // The routines reached from `raizes` through the routines they name, each with the one that named it first
    // (-1 for a root).
    QHash<int, int> alcancadas(const QList<int>& raizes) const;
    // The text of a source, as written.
    QString texto(const QString& arquivo) const { return m_textos.value(arquivo); }

private:
    void lerArquivo(const QString& arquivo, const QString& texto);
    void ligar();
    void ligar(int indice);
    const QSet<QString>& nomesDoArquivo(const QString& arquivo);
    // Whether `arquivo` names the class or one it derives from (a call through its base).
    bool nomeiaAClasse(const QString& arquivo, const QString& classe);

    QList<Rotina> m_rotinas;
    QHash<QString, QString> m_textos; // file -> text
    QHash<QString, QString> m_codigos; // file -> blanked text
    QHash<QString, QList<int>> m_livres; // name -> free functions
    QHash<QString, QList<int>> m_metodos; // name -> member functions
    QHash<QString, QList<int>> m_daClasse; // "Classe::nome" -> member functions
    QSet<QString> m_classes;
    QHash<QString, QStringList> m_bases; // class -> the classes it derives from
    QHash<QString, QSet<QString>> m_nomesDoArquivo; // file (with its header) -> the names it holds
};

} // namespace pellurix::passeio::fontes
