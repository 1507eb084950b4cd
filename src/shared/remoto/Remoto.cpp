/*
 * Answers questions about payment plans and sale totals from the local database or the web MySQL
 * base, and opens and closes the link to that base. The origin picks the route: "REMOTO" goes
 * through Repete_MySQL with a statement filtered by the firm's client code, and any other text
 * goes to the local tables. Some functions take the origin as an argument and others read the
 * value behind sOrigemDados(), so it must be set before those are called. A user who gives up on
 * the remote route gets false, zero or empty text.
 */
#include "shared/remoto/Remoto.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/remoto/RepeticaoMySQL.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::remoto {

namespace {
struct EstadoRemoto {
    QString origem = kOrigemLocal;
};

QString naturezaLocal(int plano)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select NATUREZA from PLANOS_PG where CODIGO_PLANO = ?"), { plano });
    // NATUREZA is a CHAR column: its padding is no part of the nature.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The nature of the plan as the firm's remote payment lines carry it; false after "Não".
bool naturezaRemota(int plano, int esperaMs, const QString& codigo, QString& natureza)
{
    // Cleared first so that a plan without a row leaves the caller with empty text instead of
    // whatever the variable held before.
    natureza.clear();
    const QString cliente = Codigo_Cliente_Norvadesk();
    return Repete_MySQL(
        [&](QString& erro) {
            LinhasRemotas linhas;
            // Connecting is part of the attempt, so a failed connection is waited out and retried
            // just like a failed select.
            if (!baseRemota().conectar(erro)
                || !Executa_Select_MySQL(QStringLiteral("select NATUREZA from VEN_PLANO where (CODIGO_PLANO = ?) "
                                                        "AND (COD_NORVADESK = ?) limit 1"),
                    { plano, cliente }, linhas, erro))
                return false;
            // No row still counts as success: the retry ends at once with an empty nature, because
            // only an error is repeated.
            if (!linhas.empty())
                natureza = linhas.front().texto(QStringLiteral("NATUREZA")).trimmed();
            return true;
        },
        esperaMs, codigo, QStringLiteral("MYSQL"));
}

bool eCartao(const QString& natureza)
{
    // Only the first six letters count, in either case: "Cartao Credito" gives "CARTAO" and
    // matches, while "CART" or an empty nature does not.
    return natureza.toUpper().left(6) == QLatin1String("CARTAO");
}
} // namespace

QString& sOrigemDados()
{
    return estadoDaSessao<EstadoRemoto>().origem;
}

bool Instalacao_Remota()
{
    return sessao().sInstalacaoRemota == QLatin1String("OK");
}

QString Codigo_Cliente_Norvadesk()
{
    // The base keeps the code as a number: "007" is firm 7, and "00" is no code at all.
    QString codigo
        = Somente_Numeros_Zeros(Le_Config(QStringLiteral("NUM"), QStringLiteral("FTP-CodigoClienteNorvadesk")), 0);
    // The size test keeps the last digit, so the loop cannot empty the text; later zeros stay, as
    // in "0100", which becomes "100".
    while (codigo.size() > 1 && codigo.front() == QLatin1Char('0'))
        codigo.remove(0, 1);
    return codigo;
}

bool Confere_Codigo_Cliente_Remoto()
{
    if (Codigo_Cliente_Norvadesk() != QLatin1String("0"))
        return true;
    ExibeMsg(QStringLiteral("Código cliente (I.D. Norvadesk) não cadastrado na configuração do seu sistema, veja Guia "
                            "FTP na configuração - Este pedido não será enviado remotamente para o caixa"),
        QStringLiteral("ENVIAR PEDIDO PARA CAIXA REMOTAMENTE"), MsgErro);
    return false;
}

bool Conecta_MySQL_Remoto()
{
    if (!Instalacao_Remota())
        return true;
    return Repete_MySQL([](QString& erro) { return baseRemota().conectar(erro); },
        Tempo_Repeticao_MySQL(TempoRepeticao::Padrao), QStringLiteral("MSG-13052015220901x"),
        QStringLiteral("CONECTANDO BANCO DE DADOS MYSQL"));
}

bool Desconecta_MySQL_Remoto()
{
    if (!Instalacao_Remota())
        return false;
    AvisoAguardeAberto aguarde(QStringLiteral("Desconectando banco de dados MySQL"));
    QString erro;
    if (baseRemota().desconectar(erro))
        return true;
    ExibeMsg(QStringLiteral("Erro na Desconexao com banco de dados do MySql.|Erro: |") + erro,
        QStringLiteral("ERRO DESCONEXAO BANCO DE DADOS MYSQL"), MsgErro);
    return false;
}

bool Executa_Select_MySQL(const QString& sql, const QVariantList& valores, LinhasRemotas& linhas, QString& erro)
{
    return baseRemota().consultar(sql, valores, linhas, erro);
}

bool Plano_E_Cartao(int plano, const QString& origem)
{
    if (origem != kOrigemRemota)
        return eCartao(naturezaLocal(plano));
    QString natureza;
    // The lookup must come first because it fills natureza; giving up stops here with false, the
    // same answer as for a plan that is not a card.
    return naturezaRemota(plano, Tempo_Repeticao_MySQL(TempoRepeticao::PlanoCartao),
               QStringLiteral("MSG-16052015003758x"), natureza)
        && eCartao(natureza);
}

bool Plano_E_Cheque_Consulta(int plano)
{
    QString natureza;
    if (sOrigemDados() != kOrigemRemota)
        natureza = naturezaLocal(plano);
    else if (!naturezaRemota(plano, Tempo_Repeticao_MySQL(TempoRepeticao::PlanoCheque),
                 QStringLiteral("MSG-15052015185626x"), natureza))
        return false;
    // The whole nature must match, final dot included, unlike the card test, which accepts
    // anything after its prefix.
    return natureza.toUpper() == QLatin1String("CHQ C/CONS.");
}

bool Plano_E_Cartao_Ou_Cheque_Consulta(int plano)
{
    // The cheque lookup runs only when the card test is false, so a remote plan that is no card
    // costs two statements, each with its own delay and retry.
    return Plano_E_Cartao(plano, sOrigemDados()) || Plano_E_Cheque_Consulta(plano);
}

bool Plano_E_Dinheiro(int plano)
{
    // Reads the local table whatever the origin is.
    return naturezaLocal(plano).toUpper() == QLatin1String("DINHEIRO");
}

void Natureza_Plano_Pagamento(int plano, QString& natureza)
{
    if (sOrigemDados() != kOrigemRemota) {
        natureza = naturezaLocal(plano);
        return;
    }
    if (!naturezaRemota(
            plano, Tempo_Repeticao_MySQL(TempoRepeticao::Padrao), QStringLiteral("MSG-15052015190823x"), natureza))
        natureza.clear();
}

Decimal Total_Itens_Venda(int chave, const QString& origem)
{
    if (origem != kOrigemRemota) {
        QSqlQuery q = Executa_Select(QStringLiteral("Select Sum(I.VALOR_TOTAL)Total From VEN_ITENS I, VEN_BASIC B "
                                                    "Where I.CHAVE_TABELA = B.CHAVE_TABELA And B.CHAVE_TABELA = ?"),
            { chave });
        return q.next() ? decimalDoCampo(q, 0) : Decimal();
    }
    // The remote join also compares COD_NORVADESK: the base is shared by firms, and the same
    // CHAVE_TABELA may belong to another firm's sale.
    const QString cliente = Codigo_Cliente_Norvadesk();
    Decimal total;
    const bool ok = Repete_MySQL(
        [&](QString& erro) {
            LinhasRemotas linhas;
            if (!baseRemota().conectar(erro)
                || !Executa_Select_MySQL(
                    QStringLiteral("Select Sum(I.VALOR_TOTAL) as Total From VEN_ITENS I, VEN_BASIC B "
                                   "Where (I.CHAVE_TABELA = B.CHAVE_TABELA) And (I.COD_NORVADESK = B.COD_NORVADESK) "
                                   "And (B.CHAVE_TABELA = ?) And (B.COD_NORVADESK = ?)"),
                    { chave, cliente }, linhas, erro))
                return false;
            // A SUM over no items still returns one row, holding NULL, so empty text is taken as
            // zero instead of being parsed.
            const QString valor = linhas.empty() ? QString() : linhas.front().texto(QStringLiteral("TOTAL"));
            total = valor.isEmpty() ? Decimal() : Decimal::fromString(valor);
            return true;
        },
        Tempo_Repeticao_MySQL(TempoRepeticao::VendaEcf), QStringLiteral("MSG-15052015185208x"),
        QStringLiteral("MYSQL"));
    return ok ? total : Decimal();
}

bool Envia_Arquivo_Impressao_FTP(const QString& /*arquivo*/)
{
    return false;
}

bool Envia_Arquivo_FTP(const QString& /*arquivo*/, const QString& /*pastaRemota*/)
{
    return false;
}

} // namespace pellurix::remoto
