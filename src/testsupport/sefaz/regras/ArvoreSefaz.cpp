/*
 * Turns an XML text into a tree of named nodes and finds elements in it by name or path. Each node
 * owns its children, and the searches hand out plain pointers into the tree, valid only while the
 * root returned by Arvore_Sefaz lives. Path lookups go down one level per step, and txt and valor
 * build on them, so an absent element reads as empty text or 0. Campo_Trocado_Sefaz works on the
 * raw text without building a tree.
 */
#include "testsupport/sefaz/regras/ArvoreSefaz.h"

#include <QRegularExpression>

#include <QXmlStreamReader>

namespace pellurix::teste {

const NoSefaz* NoSefaz::filho(const QString& n) const
{
    for (const auto& f : filhos)
        if (f->nome == n)
            return f.get();
    return nullptr;
}

QList<const NoSefaz*> NoSefaz::todos(const QString& n) const
{
    QList<const NoSefaz*> lista;
    for (const auto& f : filhos)
        if (f->nome == n)
            lista << f.get();
    return lista;
}

const NoSefaz* NoSefaz::em(const QString& caminho) const
{
    const NoSefaz* atual = this;
    for (const QString& parte : caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!atual)
            return nullptr;
        // Only the first child of a given name is followed, with no way back: if it lacks the next
        // part, a later sibling that has it is not tried.
        atual = parte == QLatin1String("*") ? (atual->filhos.empty() ? nullptr : atual->filhos.front().get())
                                            : atual->filho(parte);
    }
    return atual;
}

QString NoSefaz::txt(const QString& caminho) const
{
    const NoSefaz* n = em(caminho);
    return n ? n->texto.trimmed() : QString();
}

Decimal NoSefaz::valor(const QString& caminho) const
{
    return Decimal::parse(txt(caminho)).value_or(Decimal());
}

QList<const NoSefaz*> NoSefaz::descendentes(const QString& n) const
{
    QList<const NoSefaz*> lista;
    for (const auto& f : filhos) {
        if (f->nome == n)
            lista << f.get();
        lista << f->descendentes(n);
    }
    return lista;
}

std::unique_ptr<NoSefaz> Arvore_Sefaz(const QString& xml)
{
    QXmlStreamReader leitor(xml);
    auto raiz = std::make_unique<NoSefaz>();
    // The open elements, innermost last. The plain pointers stay valid while the filhos vectors
    // grow, because what moves there is the unique_ptr and not the node.
    std::vector<NoSefaz*> pilha { raiz.get() };
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement()) {
            auto no = std::make_unique<NoSefaz>();
            // The local name, without namespace prefix, so paths are written without one.
            no->nome = leitor.name().toString();
            for (const QXmlStreamAttribute& a : leitor.attributes())
                no->atributos.insert(a.name().toString(), a.value().toString());
            NoSefaz* bruto = no.get();
            pilha.back()->filhos.push_back(std::move(no));
            pilha.push_back(bruto);
        } else if (leitor.isEndElement()) {
            // The unnamed root stays at the bottom, so pilha.back() always has a node.
            if (pilha.size() > 1)
                pilha.pop_back();
        } else if (leitor.isCharacters() && !leitor.isWhitespace()) {
            // Text may arrive in several pieces and is joined; the blanks used for indentation are
            // dropped.
            pilha.back()->texto += leitor.text();
        }
    }
    return raiz;
}

QString Campo_Trocado_Sefaz(QString xml, const QString& campo, const QString& novo, const QString& depois)
{
    // With `depois` "<dest>", an xNome that stands before that group is passed over.
    const qsizetype inicio = depois.isEmpty() ? 0 : xml.indexOf(depois);
    // Matches a tag without attributes whose content is plain text; a group with child elements is
    // left alone.
    const QRegularExpression r(QLatin1Char('<') + campo + QStringLiteral(">[^<]*</") + campo + QLatin1Char('>'));
    const QRegularExpressionMatch m = r.match(xml, inicio < 0 ? 0 : inicio);
    if (m.hasMatch())
        xml.replace(m.capturedStart(), m.capturedLength(),
            QLatin1Char('<') + campo + QLatin1Char('>') + novo + QStringLiteral("</") + campo + QLatin1Char('>'));
    return xml;
}

} // namespace pellurix::teste
