/*
 * Lists the branch folders under a Log20 folder once, in the constructor, and keeps a map from
 * lower-case key to the branches holding its file. Look-ups are answered from that map without
 * touching the disk, so a file written afterwards is found only by a newly built index.
 */
#include "nfe/emission/IndiceXmlFiliais.h"

#include "platform/Caminhos.h"
#include "shared/fiscal/ArquivosXmlNFe.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace pellurix::nfe {

IndiceXmlFiliais::IndiceXmlFiliais(const QString& pastaLog20, const QString& sufixo)
    : m_pastaLog20(pastaLog20)
{
    const QDir raiz(plataforma::caminhoLocal(pastaLog20));
    static const QRegularExpression nomePasta(
        QStringLiteral("^XmlDestinatario_Filial(\\d\\d)$"), QRegularExpression::CaseInsensitiveOption);
    const QString fim = sufixo.toLower();
    QList<std::pair<int, QString>> pastas;
    for (const QString& nome : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = nomePasta.match(nome);
        if (m.hasMatch() && m.captured(1).toInt() >= 1)
            pastas.append({ m.captured(1).toInt(), nome });
    }
    // Folder names come in no numeric order to rely on; sorting by branch first makes the lists
    // fill in ascending order, which lets pasta() take first() as the lowest branch.
    std::sort(pastas.begin(), pastas.end());
    for (const auto& [filial, nome] : pastas) {
        for (const QString& arquivo : QDir(raiz.filePath(nome)).entryList(QDir::Files)) {
            const QString minusculo = arquivo.toLower();
            // With the suffix "-nfe.xml", "ABC-NFE.XML" is stored under "abc".
            if (minusculo.endsWith(fim))
                m_filiais[minusculo.left(minusculo.size() - fim.size())].append(filial);
        }
    }
}

QString IndiceXmlFiliais::pasta(const QString& chave, int filialPreferida) const
{
    const QString k = chave.trimmed().toLower();
    if (k.isEmpty())
        return {};
    const auto it = m_filiais.constFind(k);
    if (it == m_filiais.cend() || it->isEmpty())
        return {};
    const int filial = it->contains(filialPreferida) ? filialPreferida : it->first();
    return Pasta_XML_Filial(m_pastaLog20, filial);
}

} // namespace pellurix::nfe
