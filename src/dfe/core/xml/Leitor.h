#pragma once

#include "dfe/core/xml/IndiceTags.h"
#include "dfe/core/xml/TipoCampoXML.h"

#include <QString>
#include <QVariant>
#include <array>

// The reader of the fiscal messages: it searches the document text instead of parsing a tree. A reader
// narrows the text level by level with rExtrai (document, group, sub-group ...) and reads the leaf values
// of the current group with rCampo and rAtributo. Fields are matched without regard to letter case,
// groups exactly. Well-formedness is not checked.
namespace pellurix::dfe {

class TLeitor {
public:
    QString Arquivo; // the whole XML text
    bool FloatIsIntString = false; // decimal fields hold digits only, with implied places

    const QString& Grupo() const { return m_grupo; }
    void setGrupo(const QString& grupo);

    // Loads a text file (UTF-8) as lines joined by CR LF, one after each line; raises Erro when it
    // cannot be read.
    bool CarregarArquivo(const QString& nomeArquivo);
    // The k-th group opened by `abertura` in the group of level n - 1 (level 0 is Arquivo), stored at level n
    // (1 to 10) and made the current Grupo. Empty when absent: level n keeps what it held and Grupo empties.
    QString rExtrai(int nivel, const QString& abertura, const QString& fechamento = {}, int ocorrencia = 1);
    // The field of the current group, converted by type: QString (texts), int or qint64 (integers),
    // Decimal (decimals), QDate (dates), QDateTime (date and time), QTime (times). Empty dates and times
    // are null. A type the reader does not take, or a date that is not one, raises EDfxDFeException.
    QVariant rCampo(TTipoCampoXML tipo, const QString& tag, const QString& tagParada = {});
    QString rCampoCNPJCPF(const QString& tagParada = {});
    QString rAtributo(const QString& atributo, const QString& elemento = {});

private:
    // Where the tags of the group lie, worked out once per group.
    IndiceTags& tagsDoGrupo();

    // Where the search for the next occurrence of a group starts, per level.
    struct Continuacao {
        QString fonte; // shares the text searched, so its buffer cannot be reused by another text
        QString fechamento;
        int ocorrencia = 0;
        qsizetype posicao = 0;
        qsizetype seguinte = -1; // just after the closing tag of that occurrence; -1 when not found
    };

    QString m_grupo;
    IndiceTags m_tags;
    bool m_tagsEmDia = false;
    std::array<QString, 11> m_niveis;
    std::array<Continuacao, 11> m_continuacao;
};

} // namespace pellurix::dfe
