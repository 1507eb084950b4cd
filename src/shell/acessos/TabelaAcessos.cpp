/*
 * Looks up values in the catalogue of rights by column name. Busca_Dado_Acesso turns both names
 * into numbers with Indice_Coluna_Acesso, and valorDaColuna picks the matching field of each row,
 * so the two must number the columns alike.
 */
#include "shell/acessos/TabelaAcessos.h"

namespace pellurix {

namespace {
const char* valorDaColuna(const LinhaAcesso& linha, int coluna)
{
    switch (coluna) {
    case 1:
        return linha.ordem;
    case 3:
        return linha.codSecao;
    case 4:
        return linha.secao;
    case 5:
        return linha.nome;
    case 6:
        return linha.conceder;
    // Column 2 arrives here together with numbers outside 1 to 6.
    default:
        return linha.codigo;
    }
}
} // namespace

int Indice_Coluna_Acesso(const QString& coluna)
{
    static const QStringList nomes = { QStringLiteral("ORDEM"), QStringLiteral("CODIGO"), QStringLiteral("COD_SECAO"),
        QStringLiteral("SECAO"), QStringLiteral("NOME"), QStringLiteral("CONCEDER") };
    // indexOf counts from 0 and the columns from 1: "nome" is found at 4 and gives 5, which
    // valorDaColuna maps to linha.nome.
    const qsizetype i = nomes.indexOf(coluna.trimmed().toUpper());
    return i < 0 ? 2 : int(i) + 1;
}

QString Busca_Dado_Acesso(const QString& colunaBusca, const QString& valor, const QString& colunaResultado)
{
    const int busca = Indice_Coluna_Acesso(colunaBusca);
    const int resultado = Indice_Coluna_Acesso(colunaResultado);
    const QString procurado = valor.trimmed().toUpper();
    const LinhaAcesso* tabela = Tabela_Acessos();
    // Skips the header row; otherwise a search for "CODIGO" in the code column would match the
    // column name itself.
    for (std::size_t i = 1; i < kLinhasTabelaAcessos; ++i) {
        if (QString::fromUtf8(valorDaColuna(tabela[i], busca)).trimmed().toUpper() == procurado)
            return QString::fromUtf8(valorDaColuna(tabela[i], resultado)).trimmed();
    }
    return {};
}

QString Descricao_Acesso(const QString& codigo)
{
    return Busca_Dado_Acesso(QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
}

QStringList Codigos_Acesso()
{
    QStringList codigos;
    const LinhaAcesso* tabela = Tabela_Acessos();
    for (std::size_t i = 1; i < kLinhasTabelaAcessos; ++i)
        codigos << QString::fromUtf8(tabela[i].codigo);
    return codigos;
}

QString Codigo_Acesso_Logon_Filial(int filial)
{
    return QStringLiteral("FUN_LOGF") + QString::number(filial);
}

} // namespace pellurix
