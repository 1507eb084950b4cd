#pragma once

#include <QStringView>
#include <cstdint>
#include <vector>

// Where the tags of a text lie, for a reader that asks for many tags of the same group: one walk over the
// text, going only as far as the questions need, instead of a search from the start per question. A tag
// is what lies between a "<" and the next ">" with no "<" between them, so the answers are those of
// searching "<name>" or "</name>" in the text itself. Names are matched as the fiscal reader matches
// fields: without regard to the case of the letters a to z (an "ç" is not a "Ç").
namespace pellurix::dfe {

class IndiceTags {
public:
    // The text must outlive the index (or the next reiniciar). The index keeps its memory for the next text.
    void reiniciar(QStringView texto);
    // First position of "<" + nome + ">" (or "</" + nome + ">") at or after `desde`; -1 when none. A name
    // holding "<" or ">" is searched in the text.
    qsizetype abertura(QStringView nome, qsizetype desde = 0);
    qsizetype fechamento(QStringView nome, qsizetype desde = 0);

private:
    // Every tag met, in the order of the text; the tags of one name are chained from the first.
    struct Tag {
        QStringView nome; // after "/" for a closing tag
        bool fecha = false;
        qsizetype posicao = 0;
        int32_t proxima = -1; // next tag of the same name and kind
        int32_t ultima = -1; // on the first of a name: the last one so far
    };

    qsizetype procurar(bool fecha, QStringView nome, qsizetype desde);
    int32_t& balde(bool fecha, QStringView nome); // -1 or the first tag of the name
    void registrar(bool fecha, QStringView nome, qsizetype posicao);
    void ampliarBaldes();

    QStringView m_texto;
    qsizetype m_lido = 0; // the walk goes on from here: every tag beginning before it is indexed
    std::vector<Tag> m_tags;
    std::vector<int32_t> m_baldes; // open addressing over the names, a power of two long
    std::size_t m_nomes = 0; // buckets in use
};

} // namespace pellurix::dfe
