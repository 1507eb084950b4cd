#include "reports/turnover/CadastroGiro.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {

std::optional<QString> chaveComoOBancoCompara(const QVariant& valor)
{
    if (valor.isNull())
        return std::nullopt;
    QString texto = valor.toString();
    if (valor.metaType() == QMetaType::fromType<QString>()) {
        qsizetype fim = texto.size();
        while (fim > 0 && texto[fim - 1] == QLatin1Char(' '))
            --fim;
        texto.truncate(fim);
    }
    return texto;
}

CadastroGiro CadastroGiro::daConsulta(QSqlQuery& consulta)
{
    CadastroGiro cadastro;
    const int largura = consulta.record().count();
    while (consulta.next()) {
        const std::optional<QString> chave = chaveComoOBancoCompara(consulta.value(0));
        if (!chave)
            continue;
        QVariantList linha;
        linha.reserve(largura);
        for (int i = 0; i < largura; ++i)
            linha << consulta.value(i);
        cadastro.m_posicoes.insert(*chave, qsizetype(cadastro.m_linhas.size()));
        cadastro.m_linhas.push_back(std::move(linha));
    }
    return cadastro;
}

qsizetype CadastroGiro::linhaDa(const QVariant& chave) const
{
    const std::optional<QString> comparavel = chaveComoOBancoCompara(chave);
    return comparavel ? m_posicoes.value(*comparavel, -1) : -1;
}

void anexarDoCadastro(TabelaGiro& tabela, const QString& colunaChave, const CadastroGiro& cadastro,
    const QList<DestinoDoCadastro>& destinos, std::vector<bool>& semPar)
{
    semPar.resize(size_t(tabela.linhas()), false);
    const int chave = tabela.indice(colunaChave);
    std::vector<std::pair<int, int>> colunas;
    for (const DestinoDoCadastro& destino : destinos)
        colunas.emplace_back(tabela.indice(destino.first), destino.second);
    for (int i = 0; i < tabela.linhas(); ++i) {
        const qsizetype linha = cadastro.linhaDa(tabela.valor(i, chave));
        if (linha < 0) {
            semPar[size_t(i)] = true;
            continue;
        }
        for (const auto& [destino, origem] : colunas)
            tabela.definir(i, destino, cadastro.valor(linha, origem));
    }
}

} // namespace pellurix
