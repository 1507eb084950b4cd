/*
 * Lists service orders and quotes by filter, finds a row in that list, reads who attends an order
 * and how it is progressing, and issues its NFC-e. The list is loaded once by Consulta_OS;
 * Busca_Cliente_Ou_Numero_OS then works on the rows in memory, re-sorting them without another
 * query. Issuing the note may also close the order, depending on a setting, on the note being
 * concluded and on the order still being open.
 */
#include "services/ConsultaOS.h"

#include "platform/Relogio.h"
#include "services/FechaOS.h"
#include "services/SituacaoOS.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
// The "NF" column: the document the order is linked to; else the NFS-e that bills it (its row names the order as
// its origin and the order keeps no link to it), a live one before a cancelled one.
const QString kBaseConsultaOS = QStringLiteral(
    "select VB.CHAVE_TABELA, VB.NR_PED_ORC_OS, "
    "cast(substring(VB.NR_PED_ORC_OS from position('-' in VB.NR_PED_ORC_OS) + 1) as integer) as NR_OS, "
    "VB.TIPO_DOC, case VB.LOCAL_OS when 'I' then 'Int.' when 'E' then 'Ext.' else ' ' end as ORIG, VB.STATUS, "
    "case VB.STATUS when 'A' then 'Aberta' when 'F' then 'Fechada' when 'Q' then 'Quitada' else ' ' end as "
    "STATUSNOME, coalesce(nullif(trim(VB.VINCULO_DOC), ''), (select first 1 N.NR_PED_ORC_OS from VEN_BASIC N "
    "where N.ORIGEM_DOC = VB.NR_PED_ORC_OS and N.ORIGEM_TIPO_DOC = 'OS' and N.TIPO_DOC = 'NFS' and N.FILIAL = "
    "VB.FILIAL order by iif(coalesce(N.CANCELADO, 'N') = 'S', 1, 0), N.CHAVE_TABELA desc)) as VINCULO_DOC, "
    "VB.DATA_EMISSAO, VO.CLIENTE as CLIENTEORCA, VO.PESQUISA1, VB.VR_TOTAL_LIQUIDO "
    "from VEN_BASIC VB left join CLIENTES C on C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
    "left join VEN_ORCA VO on VO.CHAVE_TABELA = VB.CHAVE_TABELA "
    "where VB.TIPO_DOC in ('OS', 'OSO') and VB.CHAVE_TABELA is not null");

bool temLetra(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetter(); });
}
} // namespace

// The period runs from 180 days back to 30 days ahead. The query's between includes both ends, so
// it spans 180 + 1 + 30 = 211 days.
FiltroConsultaOS Filtro_Padrao_Consulta_OS()
{
    FiltroConsultaOS filtro;
    const QDate hoje = plataforma::hoje();
    filtro.inicio = hoje.addDays(-180);
    filtro.fim = hoje.addDays(30);
    return filtro;
}

QList<LinhaConsultaOS> Consulta_OS(const FiltroConsultaOS& filtro)
{
    // Each condition appended below must add its values in the same sequence as its question
    // marks. The rows are read by position, so a change to the selected columns must be carried
    // into the reading loop and into the "3" of the order by.
    QString sql = kBaseConsultaOS;
    QVariantList valores;
    // Showing all drops the period, progress, status and place conditions together; the search
    // text further down still applies.
    if (!filtro.mostrarTodas) {
        sql += QStringLiteral(" and VB.DATA_EMISSAO between ? and ?");
        valores << filtro.inicio << filtro.fim;
        if (filtro.andamento > 0) {
            sql += QStringLiteral(" and VB.ANDA_OS = ?");
            valores << filtro.andamento;
        }
        // The filter's number is the index: 2 gives "F". The guard keeps index 0 and anything from
        // 4 up out of the table, and those add no condition.
        static const char* const kStatus[] = { nullptr, "A", "F", "Q" };
        if (filtro.status > 0 && filtro.status < 4) {
            sql += QStringLiteral(" and VB.STATUS = ?");
            valores << QString::fromLatin1(kStatus[filtro.status]);
        }
        if (!filtro.local.isEmpty()) {
            sql += QStringLiteral(" and VB.LOCAL_OS = ?");
            valores << filtro.local;
        }
    }
    // The escape clause makes the backslash the mark for a literal % or _ in the typed text.
    // PESQUISA1 comes through a left join, so once this condition is present, orders without a
    // VEN_ORCA row drop out.
    if (!filtro.generica.isEmpty()) {
        sql += QStringLiteral(" and VO.PESQUISA1 like ? escape '\\'");
        valores << QStringLiteral("%") + Escapa_Like(filtro.generica) + QStringLiteral("%");
    }
    // Column 3 is the number after the dash cast to integer, so 9 comes before 10, which the
    // stored text would not give.
    sql += QStringLiteral(" order by VB.TIPO_DOC, 3, VB.DATA_EMISSAO");
    QList<LinhaConsultaOS> linhas;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next()) {
        LinhaConsultaOS l;
        l.chave = q.value(0).toInt();
        l.numero = textoDoCampo(q, 1).trimmed();
        // The part after the dash as a number: "OS01-57" gives 57.
        l.nrOS = q.value(2).toInt();
        l.tipo = textoDoCampo(q, 3).trimmed();
        l.origem = textoDoCampo(q, 4);
        l.status = textoDoCampo(q, 5).trimmed();
        l.statusNome = textoDoCampo(q, 6);
        l.vinculo = textoDoCampo(q, 7).trimmed();
        l.emissao = q.value(8).toDate();
        l.cliente = textoDoCampo(q, 9).trimmed();
        l.pesquisa = textoDoCampo(q, 10).trimmed();
        l.totalLiquido = decimalDoCampo(q, 11);
        linhas << l;
    }
    return linhas;
}

// Sorts the caller's own list, so the index returned is valid only for the new order, and the list
// stays re-sorted even when the answer is -1. Text with a letter sorts by client and then number;
// anything else, empty text included, sorts by number.
int Busca_Cliente_Ou_Numero_OS(QList<LinhaConsultaOS>& linhas, const QString& texto)
{
    if (temLetra(texto))
        std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaConsultaOS& a, const LinhaConsultaOS& b) {
            return a.cliente != b.cliente ? a.cliente < b.cliente : a.nrOS < b.nrOS;
        });
    else
        std::stable_sort(linhas.begin(), linhas.end(),
            [](const LinhaConsultaOS& a, const LinhaConsultaOS& b) { return a.nrOS < b.nrOS; });
    if (texto.isEmpty())
        return linhas.isEmpty() ? -1 : 0;
    // Client names are tried over the whole list before any number, so for "57" a client whose
    // name begins with 57 wins over order 57. The comparison is case-sensitive. When numbers are
    // tried, "57" also matches 570, but the sort by number puts 57 first.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).cliente.startsWith(texto))
            return i;
    // The number as stored ("OS01-57") or as users say it ("57").
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).numero.startsWith(texto) || QString::number(linhas.at(i).nrOS).startsWith(texto))
            return i;
    return -1;
}

AtendimentoOS Atendimento_OS(int chave)
{
    AtendimentoOS a;
    a.andamento = Consulta_Valor_SQL(QStringLiteral("select A.NOME from VEN_BASIC VB join ANDAMENTO_OS A on "
                                                    "A.CODIGO = VB.ANDA_OS where VB.CHAVE_TABELA = ?"),
        { chave })
                      .toString()
                      .trimmed();
    // The inner join passes over lines whose technician is not in FUNCIONA, so this is the first
    // line by ORDEM with a registered one.
    a.atendente = Consulta_Valor_SQL(QStringLiteral("select first 1 F.NOME from VEN_SERV VS join FUNCIONA F on "
                                                    "F.CODIGO = VS.TECNICO where VS.CHAVE_TABELA = ? order by "
                                                    "VS.ORDEM"),
        { chave })
                      .toString()
                      .trimmed();
    // With no technician's name found on the service lines, the order's seller stands as the
    // attendant.
    if (a.atendente.isEmpty())
        a.atendente = Consulta_Valor_SQL(QStringLiteral("select F.NOME from VEN_BASIC VB join FUNCIONA F on "
                                                        "F.CODIGO = VB.CODIGO_VENDEDOR where VB.CHAVE_TABELA = ?"),
            { chave })
                          .toString()
                          .trimmed();
    return a;
}

// False means only that the user declined the DF warning. After that the answer is true, even when
// printing failed or the order was not closed.
bool Valida_NFCe_OS(const TIDDocVenda& documento, QStringList* andamento)
{
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed().toUpper()
            == QLatin1String("DF")
        && ExibeMsg(QStringLiteral(
                        "IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE SERVIÇOS.|Utilize o "
                        "modelo NFS-e específico para esta operação.||Deseja realmente continuar assim mesmo ?||Caso "
                        "você continue mesmo assim, a NF não terá validade e ainda pode haver multa para sua "
                        "empresa.|Este item tem o CFOP 5,933/6,933 e é considerado como PRESTAÇÃO DE SERVIÇOS pela "
                        "SEFAZ/DF.|Você não pode mais utilizar NFe / NFCe para prestação de serviços no DF."),
               QStringLiteral("ATENÇÃO!"), MsgPergunta)
            != RespSim)
        return false;
    // An error is told and goes no further, so the closing test below still runs and decides by
    // whether the note was really concluded.
    try {
        Imprime_Documento_Venda(documento, andamento);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro), QStringLiteral("NFC-e"), MsgErro);
    }
    const QString baixar
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-BAIXAR_AUT_NF"), false).trimmed().toUpper();
    // Only an order whose NFC-e exists is closed: a failed emission leaves it open. The storing of the authorisation
    // already closed and settled it; a note kept in contingency left it open, and it is closed here.
    const int chave = documento.CHAVE_TABELA.toInt();
    // An absent setting counts as "S". The status is read after the printing, because the emission
    // itself may have closed the order, and only one still at "A" goes to Fecha_OS.
    if ((baixar.isEmpty() || baixar == QLatin1String("S")) && NFCe_Pedido_Concluida(chave)
        && Le_Situacao_OS(chave, false).status == kStatusAbertaOS)
        Fecha_OS(documento);
    return true;
}

} // namespace pellurix
