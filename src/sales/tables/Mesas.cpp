/*
 * Reads tables from VEN_BASIC and their lines from VEN_ITENS, and writes nothing. The queries on
 * VEN_BASIC share one column list and one row reader, so each caller supplies just its conditions
 * and their values. The map is built in memory, by matching the numbers 1 to n against a list of
 * open tables loaded beforehand.
 */
#include "sales/tables/Mesas.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// lerMesa reads these columns by position, 0 to 8, so a change of order here must be made there
// too. The closing space lets a where clause follow directly.
const QString kColunasMesa = QStringLiteral(
    "select vb.CHAVE_TABELA, vb.NR_PED_ORC_OS, vb.MESA, vb.VR_TOTAL_LIQUIDO, vb.CODIGO_VENDEDOR, vb.DATA_EMISSAO, "
    "vb.DATA_QUITACAO, vb.CANCELADO, vb.TIPO_DOC from VEN_BASIC vb ");

MesaAberta lerMesa(const QSqlQuery& q)
{
    MesaAberta m;
    m.chave = q.value(0).toInt();
    m.numero = textoDoCampo(q, 1).trimmed();
    m.mesa = textoDoCampo(q, 2).trimmed();
    m.total = decimalDoCampo(q, 3);
    m.garcon = q.value(4).toInt();
    m.emissao = q.value(5).toDate();
    // A null date leaves quitacao empty, and that emptiness is what marks a table as not settled.
    if (!q.value(6).isNull())
        m.quitacao = q.value(6).toDate();
    m.cancelada = textoDoCampo(q, 7).trimmed() == QLatin1String("S");
    m.tipoDoc = textoDoCampo(q, 8).trimmed();
    return m;
}

QList<MesaAberta> lerMesas(const QString& sql, const QVariantList& valores)
{
    QList<MesaAberta> mesas;
    QSqlQuery q = Executa_Select(kColunasMesa + sql, valores);
    while (q.next())
        mesas << lerMesa(q);
    return mesas;
}
} // namespace

ErroMesa::ErroMesa(const QString& mensagem, const QString& titulo, int tipo)
    : Erro(mensagem)
    , m_titulo(titulo)
    , m_tipo(tipo)
{
}

QString Numero_Mesa(int n)
{
    // 5 gives "05" and 12 gives "12"; 123 would be cut to "12", the number of another table, hence
    // the limit kMaximoMesas.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).left(2);
}

QString Turno_Aberto()
{
    // With several shifts open, the one with the lowest ORDEM is taken.
    return Consulta_Valor_SQL(QStringLiteral("select first 1 TURNO from TURNOS where SITUACAO = ? order by ORDEM"),
        { QStringLiteral("ABERTO") })
        .toString()
        .trimmed();
}

QList<MesaAberta> Lista_Mesas_Abertas(int filial)
{
    QString sql = QStringLiteral("where (vb.MESA is not null) and (vb.MESA <> '') and (vb.CANCELADO = 'N') "
                                 "and (vb.FILIAL = ?) and (vb.DATA_QUITACAO is null)");
    QVariantList valores { filial };
    // With shifts on but none open, no condition is added and the branch's open tables of every
    // shift are listed. Condition and value are appended together, keeping the values in the order
    // of their placeholders.
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-TRABALHAR_COM_TURNOS"), false).trimmed()
        == QLatin1String("S")) {
        const QString turno = Turno_Aberto();
        if (!turno.isEmpty()) {
            sql += QStringLiteral(" and (vb.TURNO = ?)");
            valores << turno;
        }
    }
    return lerMesas(sql + QStringLiteral(" order by vb.MESA"), valores);
}

std::optional<int> Numero_De_Mesas()
{
    const QString texto = Le_Config_Silencioso(QStringLiteral("TXT"), kConfigNumeroMesas, false).trimmed();
    // Empty differs from "0": the latter is a valid count and gives a map without rows.
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = texto.toInt(&ok);
    // Text that is no whole number, such as "abc", is refused like "-1".
    if (!ok || n < 0)
        throw ErroMesa(QStringLiteral("Número de mesas inválido nas configurações: ") + texto, kTituloMesas, 3);
    if (n > kMaximoMesas)
        throw ErroMesa(
            QStringLiteral("O número de mesas não pode passar de %1 (configurado: %2).").arg(kMaximoMesas).arg(n),
            kTituloMesas, 3);
    return n;
}

QList<LinhaMapa> Monta_Mapa_Mesas(const QList<MesaAberta>& abertas, int numeroMesas)
{
    QList<LinhaMapa> mapa;
    for (int i = 1; i <= std::min(numeroMesas, kMaximoMesas); ++i) {
        LinhaMapa linha { Numero_Mesa(i), std::nullopt };
        for (const MesaAberta& m : abertas) {
            // Compared as numbers, so "5" and "05" both match table 5, and text that is no number
            // becomes 0, which no row has. If two orders carry one number, the first in the list
            // is shown.
            if (m.mesa.toInt() == i) {
                linha.aberta = m;
                break;
            }
        }
        mapa << linha;
    }
    return mapa;
}

QString ItemMesa::ordemTexto() const
{
    return QStringLiteral("%1").arg(ordem % 1000, 3, 10, QLatin1Char('0'));
}

QList<ItemMesa> Itens_Mesa(int chave)
{
    QList<ItemMesa> itens;
    // The inner join leaves out a line whose product has no row in PRODUTOS.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select vi.ORDEM, vi.CODIGO_PRODUTO, pr.NOME, pr.MEDIDA, vi.QTDE, vi.VALOR_UNITARIO, "
                       "vi.VALOR_TOTAL from VEN_ITENS vi join PRODUTOS pr on pr.CODIGO = vi.CODIGO_PRODUTO "
                       "where vi.CHAVE_TABELA = ? order by vi.ORDEM"),
        { chave });
    while (q.next())
        itens << ItemMesa { q.value(0).toInt(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
            textoDoCampo(q, 3).trimmed(), decimalDoCampo(q, 4), decimalDoCampo(q, 5), decimalDoCampo(q, 6) };
    return itens;
}

std::optional<MesaAberta> Le_Mesa(int chave)
{
    // Settled and cancelled tables are returned as well, so a caller that needs an open one must
    // test quitacao and cancelada.
    const QList<MesaAberta> m = lerMesas(QStringLiteral("where vb.CHAVE_TABELA = ?"), { chave });
    if (m.isEmpty())
        return std::nullopt;
    return m.first();
}

QList<MesaAberta> Lista_Mesas_Quitadas(int filial, std::optional<QDate> inicio, std::optional<QDate> fim)
{
    // Today is read once for both defaults, so they cannot fall on either side of midnight. The
    // range applies to the opening date: a table opened three days ago and settled today is
    // outside the default one.
    const QDate hoje = plataforma::hoje();
    return lerMesas(QStringLiteral("where (vb.MESA is not null) and (vb.MESA <> '') and (vb.FILIAL = ?) and "
                                   "((vb.DATA_QUITACAO is not null) or (vb.CANCELADO = 'S')) and vb.DATA_EMISSAO "
                                   "between ? and ? order by vb.MESA"),
        { filial, inicio.value_or(hoje.addDays(-1)), fim.value_or(hoje) });
}

} // namespace pellurix
