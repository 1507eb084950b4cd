/*
 * Loads codes and names from one query, then fills or filters the lines of a report table with
 * them. The constructor files each row under a text or a number hash by the type of its code, and
 * nome() chooses the hash by the same test, so the two must change together. juntar() relies on
 * nome() for every line.
 */
#include "reports/turnover/CadastroGiro.h"

#include "reports/turnover/TabelaGiro.h"
#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace pellurix {

namespace {

// Firebird pads the shorter text with spaces before comparing, so "P3  " = "P3".
QString chaveDeTextoCadastro(const QString& codigo)
{
    qsizetype fim = codigo.size();
    // "P3  " goes from length 4 to 2; a text of spaces only ends as the empty key.
    while (fim > 0 && codigo.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return fim == codigo.size() ? codigo : codigo.left(fim);
}

bool codigoDeTextoCadastro(const QVariant& codigo)
{
    return codigo.typeId() == QMetaType::QString;
}

} // namespace

CadastroGiro::CadastroGiro(const QString& sql)
{
    QSqlQuery q = Executa_Select(sql);
    const bool comNome = q.record().count() > 1;
    while (q.next()) {
        const QVariant codigo = q.value(0);
        const QVariant nome = comNome ? q.value(1) : QVariant();
        if (codigo.isNull())
            continue;
        // A code that comes twice keeps the name of its last row, since insert replaces.
        if (codigoDeTextoCadastro(codigo))
            m_porTexto.insert(chaveDeTextoCadastro(codigo.toString()), nome);
        else
            m_porNumero.insert(codigo.toLongLong(), nome);
    }
}

std::optional<QVariant> CadastroGiro::nome(const QVariant& codigo) const
{
    if (codigo.isNull())
        return std::nullopt;
    if (codigoDeTextoCadastro(codigo)) {
        const auto achado = m_porTexto.constFind(chaveDeTextoCadastro(codigo.toString()));
        // A found code with a null name still gives a filled optional, so juntar() keeps its line.
        return achado == m_porTexto.cend() ? std::nullopt : std::optional<QVariant>(*achado);
    }
    const auto achado = m_porNumero.constFind(codigo.toLongLong());
    return achado == m_porNumero.cend() ? std::nullopt : std::optional<QVariant>(*achado);
}

void CadastroGiro::juntar(TabelaGiro& tabela, const QString& colunaCodigo, const QString& colunaNome) const
{
    // Lines are only marked here and removed after the loop, so that i stays valid.
    std::vector<bool> semCadastro(size_t(tabela.linhas()), false);
    bool algumaSem = false;
    for (int i = 0; i < tabela.linhas(); ++i) {
        const std::optional<QVariant> achado = nome(tabela.valor(i, colunaCodigo));
        if (!achado) {
            semCadastro[size_t(i)] = true;
            algumaSem = true;
        } else if (!colunaNome.isEmpty()) {
            tabela.definir(i, colunaNome, *achado);
        }
    }
    if (algumaSem)
        tabela.removerLinhas(semCadastro);
}

} // namespace pellurix
