/*
 * Builds the list behind the NF manager screen and works out what the screen shows for the
 * selected row, in NF-e or NFS-e mode according to `filtro.nfse`. A search turns the filter's
 * period or text into one SQL statement, reads the rows into `linhas`, names each status with the
 * help of the XML files on disk and leaves `atual` on the last row. A text search looks in the
 * session's branch first and widens to all branches when no row can be located there. The details
 * are derived from the row at `atual`, so they must be asked for again after each search or change
 * of selection.
 */
#include "nfe/emission/GerenciadorNFeLista.h"

#include "nfe/emission/IndiceXmlFiliais.h"
#include "nfe/entry/NotaEntrada.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::nfe {

namespace {

// The payment summary of one document: "<plan>: <value>" and, for plans paid later, the due date; items
// joined by " | ". Read for the row shown in the details only, not for every row of the list.
const char* const kPagamentos
    = "SELECT LIST(COALESCE(TRIM(P.ABREVIATURA), '') || ': ' "
      "|| REPLACE(CAST(CAST(VP.VALOR AS NUMERIC(15,2)) AS VARCHAR(20)), '.', ',') "
      "|| CASE WHEN P.NATUREZA IN ('DINHEIRO', 'CARTAO DEB', 'CARTAO CRE', 'PIX') OR VP.VENCIMENTO IS NULL THEN '' "
      "ELSE ' ' || LPAD(EXTRACT(DAY FROM VP.VENCIMENTO), 2, '0') || '/' || LPAD(EXTRACT(MONTH FROM VP.VENCIMENTO), "
      "2, '0') || '/' || LPAD(MOD(EXTRACT(YEAR FROM VP.VENCIMENTO), 100), 2, '0') END, ' | ') "
      "FROM VEN_PLANO VP LEFT JOIN PLANOS_PG P ON P.CODIGO_PLANO = VP.CODIGO_PLANO "
      "WHERE VP.CHAVE_TABELA = ?";

// When the two names are equal either will do, so the result is the name written on the note, not
// the registry's current one. A document without a VEN_NF row gives NULL. The same expression
// serves as a list column and in the text search, so a search matches what the list shows.
const char* const kNomeNFe = "CASE WHEN CLIENTES.NOME = VEN_NF.NOME_CLI THEN CLIENTES.NOME ELSE VEN_NF.NOME_CLI END";
// The registry's trade name appears only for customer 1, and only while the note carries that
// customer's registered name. Every other note repeats the name written on it.
const char* const kFantasiaNFe = "CASE WHEN CLIENTES.CODIGO_CLIENTE = 1 AND VEN_NF.NOME_CLI = CLIENTES.NOME THEN "
                                 "CLIENTES.NOME_FANTASIA ELSE VEN_NF.NOME_CLI END";
const char* const kDocumentoNFe
    = "CASE WHEN CLIENTES.CGC_CPF = VEN_NF.CGC_CPF THEN CLIENTES.CGC_CPF ELSE VEN_NF.CGC_CPF END";
// The taker's name on the service note wins when it is filled and differs from the registry. IS
// DISTINCT FROM counts a missing registry name as different, so the taker's name still appears
// when no CLIENTES row was joined; a plain <> would give NULL there and lose it.
const char* const kNomeNFSe = "CASE WHEN COALESCE(TRIM(VEN_NFS_T1.TOMAD_RAZAO_T1C32), '') <> '' AND "
                              "VEN_NFS_T1.TOMAD_RAZAO_T1C32 IS DISTINCT FROM CLIENTES.NOME THEN "
                              "VEN_NFS_T1.TOMAD_RAZAO_T1C32 ELSE CLIENTES.NOME END";
const char* const kDocumentoNFSe = "CASE WHEN CLIENTES.CGC_CPF = VEN_NFS_T1.TOMAD_CPF_CNPJ_T1C30 THEN CLIENTES.CGC_CPF "
                                   "ELSE VEN_NFS_T1.TOMAD_CPF_CNPJ_T1C30 END";

} // namespace

// Both statements must give the same 22 columns in the same order, because lerLinha reads them by
// position, 0 to 21. What one mode lacks is filled with a constant: NF-e sends 0 as RPS number and
// '000' as professional. The text ends inside the WHERE clause, so callers can add further
// conditions with AND.
QString Sql_Base_Gerenciador(bool nfse)
{
    if (!nfse)
        return QStringLiteral("SELECT VB.CHAVE_TABELA, VB.NR_NF, VB.DATA_EMISSAO, VB.DATA_QUITACAO, VB.DATA_FECHAMENTO, "
                              "VB.VR_TOTAL_LIQUIDO, VB.FILIAL, %1, %2, %3, CLIENTES.CODIGO_CLIENTE, VEN_ORCA.CLIENTE, "
                              "VEN_NF.CHAVE_NFE, VEN_NF.NR_RECIBO_NF, VEN_NF.STATUS_NF, VEN_NF.ARQ_PEDIDO_DE_ENVIO_NFE, "
                              "VEN_NF.ARQ_RETORNO_DO_ENVIO_NFE, VEN_NF.PASTA_XML_DESTINAT_NFE, 0, "
                              "CAST('01.01.2000 00:00:00' AS TIMESTAMP), CAST('01.01.2000' AS DATE), '000' "
                              "FROM VEN_BASIC VB LEFT OUTER JOIN CLIENTES ON CLIENTES.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
                              "LEFT OUTER JOIN VEN_ORCA ON VEN_ORCA.CHAVE_TABELA = VB.CHAVE_TABELA "
                              "LEFT OUTER JOIN VEN_NF ON VEN_NF.CHAVE_TABELA = VB.CHAVE_TABELA "
                              "WHERE VB.TIPO_DOC = 'NF' AND VB.NR_NF IS NOT NULL AND VB.NR_NF <> 0 ")
            .arg(QLatin1String(kNomeNFe), QLatin1String(kFantasiaNFe), QLatin1String(kDocumentoNFe));
    // Unlike the NF-e statement, this one does not demand a number, so an RPS that has no NR_NF
    // yet is listed too. The return log is cut to its first 20000 characters and takes the place
    // of the NF-e's return file, column 16.
    return QStringLiteral("SELECT VB.CHAVE_TABELA, VB.NR_NF, VB.DATA_EMISSAO, VB.DATA_QUITACAO, VB.DATA_FECHAMENTO, "
                          "VB.VR_TOTAL_LIQUIDO, VB.FILIAL, %1, CLIENTES.NOME_FANTASIA, %2, CLIENTES.CODIGO_CLIENTE, "
                          "VEN_NFS_T1.TOMAD_RAZAO_T1C32, VEN_NFS_T1.CHAVE_T1C53, VEN_NFS_T1.PROTOCOLO_T1C47, "
                          "VEN_NFS_T1.STATUS_T1C44, '   ', CAST(SUBSTRING(VEN_NFS_T1.RET_LOG_T1C50 FROM 1 FOR 20000) AS "
                          "VARCHAR(20000)), '   ', VEN_NFS_T1.NR_RPS_T1C3, VEN_NFS_T1.DATA_HORA_NF_T1C4, "
                          "VEN_NFS_T1.DATA_COMPETENCIA_T1C57, LPAD(COALESCE(VEN_NFS_T1.SERV_TEC_T1C54, 0), 3, '0') "
                          "FROM VEN_BASIC VB LEFT OUTER JOIN CLIENTES ON CLIENTES.CODIGO_CLIENTE = VB.CODIGO_CLIENTE "
                          "LEFT OUTER JOIN VEN_NFS_T1 ON VB.CHAVE_TABELA = VEN_NFS_T1.CHAVE_TABELA_T1C1 "
                          "WHERE VB.TIPO_DOC = 'NFS' ")
        .arg(QLatin1String(kNomeNFSe), QLatin1String(kDocumentoNFSe));
}

namespace {

// The order also decides the initial selection, since Atualiza_Nome_Status selects the last row:
// by default the latest issue date for NF-e, the highest document key for NFS-e.
QString ordenacao(const FiltroGerenciadorNF& f)
{
    if (f.nfse)
        return QStringLiteral(" ORDER BY VEN_NFS_T1.CHAVE_TABELA_T1C1 ");
    return f.ordenarPorNumero ? QStringLiteral(" ORDER BY VB.NR_NF ")
                              : QStringLiteral(" order by VB.DATA_EMISSAO, VB.CHAVE_TABELA ");
}

// The two-digit year is read back by Data_Campo_Gerenciador as 20yy, so the filter's text survives
// the round trip for dates from 2000 to 2099.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

// Only digits count, so an input mask left with nothing but its slashes is still blank.
bool dataVazia(const QString& texto)
{
    return Somente_Digitos(texto).isEmpty();
}

QString semPontuacao(QString s)
{
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('/'));
    return s;
}

// The query must already stand on a row. Columns that the outer joins left NULL become zero, empty
// text or an invalid date, so a document without its fiscal row still yields a usable line.
LinhaGerenciadorNF lerLinha(const QSqlQuery& q)
{
    LinhaGerenciadorNF l;
    l.chaveTabela = q.value(0).toLongLong();
    l.nrNF = q.value(1).toLongLong();
    l.dataEmissao = q.value(2).toDate();
    l.dataQuitacao = q.value(3).toDate();
    l.dataFechamento = q.value(4).toDate();
    l.vrTotalLiquido = decimalDoCampo(q, 5).arredondado(2, Arredondamento::MeioParaCima);
    l.filial = q.value(6).toInt();
    l.nomeCliente = q.value(7).toString().trimmed();
    l.nomeFantasia = q.value(8).toString().trimmed();
    l.cgcCpfCliente = q.value(9).toString().trimmed();
    // The copy without punctuation is what Localiza_Na_Grade compares with typed digits; the
    // original stays as stored for display.
    l.cgcCpfCliente2 = semPontuacao(l.cgcCpfCliente);
    l.codigoCliente = q.value(10).toInt();
    l.clienteOrca = q.value(11).toString().trimmed();
    l.chaveNFe = q.value(12).toString().trimmed();
    l.nrRecibo = q.value(13).toString().trimmed();
    l.statusNF = q.value(14).toString().trimmed();
    l.arqPedido = q.value(15).toString();
    l.arqRetorno = q.value(16).toString();
    l.pastaXml = q.value(17).toString();
    l.nrRps = q.value(18).toLongLong();
    l.dataHoraNF = q.value(19).toDateTime();
    l.dataCompetencia = q.value(20).toDate();
    l.profissional = q.value(21).toString().trimmed();
    return l;
}

// The firm whose list starts a month back: its CNPJ is a setting, empty by default.
bool firmaDoMesInteiro()
{
    const QString cnpj = Somente_Digitos(Config_NF(QStringLiteral("NFE_GERENCIADOR_CNPJ_PERIODO_30_DIAS")));
    // The check for an empty setting comes first because, without it, an unset option would equal
    // an unset company CNPJ and switch the long period on.
    return !cnpj.isEmpty() && cnpj == Somente_Digitos(Config_NF(QStringLiteral("EMPRESA-CGC")));
}

} // namespace

// Accepts ddMMyy or ddMMyyyy with any separators: "05/03/24" becomes "050324", so the year is 2000
// + 24, the month 3 and the day 5. Any other count of digits gives an invalid date, as does an
// impossible day such as 31/02; callers must test isValid().
QDate Data_Campo_Gerenciador(const QString& texto)
{
    const QString d = Somente_Digitos(texto);
    if (d.size() != 6 && d.size() != 8)
        return {};
    const int ano = d.size() == 6 ? 2000 + d.mid(4, 2).toInt() : d.mid(4, 4).toInt();
    return QDate(ano, d.mid(2, 2).toInt(), d.left(2).toInt());
}

// Null when nothing is selected. The pointer leads into `linhas`, so it must not be kept across a
// call that rebuilds the list.
const LinhaGerenciadorNF* ListaGerenciadorNF::linhaAtual() const
{
    return atual >= 0 && atual < linhas.size() ? &linhas[atual] : nullptr;
}

// Fills only the blank ends of the period, each on its own, so a date the user typed is kept.
void ListaGerenciadorNF::Periodo_Padrao()
{
    const QDate hoje = plataforma::hoje();
    QDate inicio;
    QDate fim;
    if (filtro.nfse) {
        inicio = hoje.addDays(-7);
        fim = hoje;
    } else {
        // On Mondays the list starts three days back, on Friday, so the weekend does not hide the
        // last working day; on other days it starts yesterday.
        inicio = hoje.addDays(hoje.dayOfWeek() == Qt::Monday ? -3 : -1);
        fim = hoje.addDays(7);
    }
    // Only the start moves; the end stays as the mode set it above.
    if (firmaDoMesInteiro())
        inicio = hoje.addDays(-30);
    if (dataVazia(filtro.dataInicial))
        filtro.dataInicial = textoData(inicio);
    if (dataVazia(filtro.dataFinal))
        filtro.dataFinal = textoData(fim);
}

// Used in three ways: (false, false) lists the period in the session's branch, (true, false)
// searches the text in that branch whatever the date, (true, true) searches it in all branches.
// False means the text was too short and the list holds the period instead. The placeholders are
// positional, so each value must be appended in the same order as its "?" enters the SQL.
bool ListaGerenciadorNF::Monta_Consulta(bool modoTexto, bool todasFiliais)
{
    QString sql = Sql_Base_Gerenciador(filtro.nfse);
    QVariantList valores;
    const QDate inicio = Data_Campo_Gerenciador(filtro.dataInicial);
    const QDate fim = Data_Campo_Gerenciador(filtro.dataFinal);
    // If either date is invalid the period is left out altogether, and period mode then lists
    // every date of the branch.
    if (!modoTexto && inicio.isValid() && fim.isValid()) {
        sql += QStringLiteral(" and (VB.DATA_EMISSAO between ? and ?) ");
        valores << inicio << fim;
    }
    if (!todasFiliais) {
        sql += filtro.nfse ? QStringLiteral(" and ( VEN_NFS_T1.FILIAL_T1C45 = ?) ") : QStringLiteral(" and (VB.FILIAL = ?) ");
        valores << sessao().iCodigoFilial;
    }
    if (filtro.nfse) {
        // Applied in every NFS-e search, so production and test notes never mix. It also drops
        // documents without a VEN_NFS_T1 row, despite the outer join.
        sql += QStringLiteral(" and ( VEN_NFS_T1.AMBIENTE_T1C56 = ? )");
        valores << (filtro.producao ? QStringLiteral("P") : QStringLiteral("H"));
    }
    if (modoTexto || todasFiliais) {
        const QString s = filtro.texto.trimmed();
        const QString digitos = Somente_Digitos(s);
        const bool todosDigitos = !s.isEmpty() && Todos_Digitos(s);
        // 11 digits are taken as a CPF and 14 as a CNPJ, with or without punctuation. This goes
        // before the note number: a bare run of 11 digits is searched as a document only.
        const bool documento = digitos.size() == 11 || digitos.size() == 14;
        const bool textoLivre = !todosDigitos && !documento;
        // Blank text counts as free text and stops here too. Numbers and documents are exempt, so
        // note 12 can be searched with two characters.
        if (textoLivre && s.size() <= 3) {
            ExibeMsg(t("Informe mais que 3 caracteres para pesquisa geral por texto parcial,|pois pode trazer muitos "
                       "resultados e acarretar em lentidão."),
                QStringLiteral("Consulta NF-e"), MsgInformacao);
            // Goes only one level deep, as period mode never enters this block. The dates must
            // still be in the filter at this point, which is why they are cleared only further
            // down.
            Monta_Consulta(false, false);
            return false;
        }
        // The period plays no part in a text search, so its fields are emptied; Texto_Alterado
        // fills them again once the text is erased.
        if (modoTexto) {
            filtro.dataInicial.clear();
            filtro.dataFinal.clear();
        }
        // An always-false start lets each kind of search add itself with OR. If none applies, as
        // with a run of 19 digits, the list comes out empty instead of unfiltered.
        QString condicao = QStringLiteral(" (1<>1) ");
        // 18 digits still fit a 64-bit integer; a longer number could overflow in toLongLong.
        if (todosDigitos && !documento && s.size() <= 18) {
            condicao += QStringLiteral(" OR (VB.NR_NF = ? ) ");
            valores << s.toLongLong();
        }
        if (documento) {
            condicao += QStringLiteral(" OR (%1 = ?) ")
                            .arg(QLatin1String(filtro.nfse ? kDocumentoNFSe : kDocumentoNFe));
            // The column is compared for equality, so the digits are put into the mask first;
            // typing the punctuation or leaving it out gives the same search.
            valores << Mascara_CNPJ_CPF(digitos);
        }
        if (textoLivre) {
            condicao += QStringLiteral(" OR (%1 LIKE ?) OR (%2 LIKE ?) ")
                            .arg(QLatin1String(filtro.nfse ? kNomeNFSe : kNomeNFe),
                                QLatin1String(filtro.nfse ? "CLIENTES.NOME_FANTASIA" : kFantasiaNFe));
            const QString padrao = QLatin1Char('%') + s + QLatin1Char('%');
            valores << padrao << padrao;
        }
        // The parentheses are essential: AND binds tighter than OR, and without them a match on
        // name or number would escape the branch and environment conditions.
        sql += QStringLiteral(" AND (") + condicao + QLatin1Char(')');
    }
    sql += ordenacao(filtro);
    linhas.clear();
    atual = -1;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        linhas.append(lerLinha(q));
    if (!linhas.isEmpty())
        atual = 0;
    Atualiza_Nome_Status();
    return true;
}

// Needs `linhas` already loaded. The folder index is built once for all rows, and the status name
// depends on both the stored status and whether the row's XML exists. It also moves the selection
// to the last row, so anything that selects a particular row must run afterwards.
void ListaGerenciadorNF::Atualiza_Nome_Status()
{
    const IndiceXmlFiliais indice(filtro.nfse ? pastasFiscais().sPastaNFSeLog20 : pastasFiscais().sPastaNFeLog20,
        filtro.nfse ? QStringLiteral("-nfse.xml") : QStringLiteral("-nfe.xml"));
    for (LinhaGerenciadorNF& l : linhas)
        l.statusNome = Nome_Status_NF(l.statusNF, indice.existe(l.chaveNFe));
    if (!linhas.isEmpty())
        atual = int(linhas.size()) - 1;
}

// Selects the first row that matches, trying the most specific reading first and falling through
// to the next: number, document, name, trade name. With no match it returns false and leaves the
// selection alone.
bool ListaGerenciadorNF::Localiza_Na_Grade(const QString& texto)
{
    const QString s = texto.trimmed();
    if (s.isEmpty())
        return false;
    const auto achar = [this](const auto& condicao) {
        for (int i = 0; i < linhas.size(); ++i) {
            if (condicao(linhas[i])) {
                atual = i;
                return true;
            }
        }
        return false;
    };
    const QString digitos = Somente_Digitos(s);
    const auto documentoComeca = [&digitos](const LinhaGerenciadorNF& l) { return l.cgcCpfCliente2.startsWith(digitos); };
    bool achou = false;
    if (Todos_Digitos(s)) {
        // "1234" is tried as note 1234, then as the start of a document, then as the start of a
        // name. Beyond 8 digits the number is skipped and the text goes straight to the document.
        if (s.size() <= 8)
            achou = achar([&s](const LinhaGerenciadorNF& l) { return l.nrNF == s.toLongLong(); });
        if (!achou)
            achou = achar(documentoComeca);
    } else if (s.contains(QLatin1Char('.')) && !digitos.isEmpty()) {
        // A partly typed document such as "12.345" is compared as "12345". At least one digit is
        // required because an empty prefix would match the first row.
        achou = achar(documentoComeca);
    }
    // Names must begin with the text here, while the SQL accepts it anywhere in the name. A search
    // can therefore bring rows and still locate none.
    if (!achou)
        achou = achar([&s](const LinhaGerenciadorNF& l) { return l.nomeCliente.startsWith(s, Qt::CaseInsensitive); });
    if (!achou)
        achou = achar([&s](const LinhaGerenciadorNF& l) { return l.nomeFantasia.startsWith(s, Qt::CaseInsensitive); });
    return achou;
}

// Blank text or `somentePeriodo` lists the period, and only that path heeds `mensagemVazio`.
// Otherwise the text is searched in the session's branch and, if no row is located, in all
// branches.
void ListaGerenciadorNF::Pesquisa_NFs(bool somentePeriodo, bool mensagemVazio)
{
    if (filtro.texto.trimmed().isEmpty() || somentePeriodo) {
        Monta_Consulta(false, false);
        if (linhas.isEmpty() && mensagemVazio)
            ExibeMsg(t("Nenhuma NF-e no período informado."), QStringLiteral("Consulta NF-e"), MsgInformacao);
        return;
    }
    // False means the user has already been told that the text is too short and sees the period's
    // list, so there is nothing left to do.
    if (!Monta_Consulta(true, false))
        return;
    if (Localiza_Na_Grade(filtro.texto))
        return;
    // Also reached when the branch had rows that merely contain the text: "MERCADO" finds "SUPER
    // MERCADO" but does not locate it, so the wider list replaces the first.
    if (!Monta_Consulta(true, true))
        return;
    // The result can be ignored: if no row begins with the text, the selection stays on the last
    // one. Only an empty list deserves the message.
    Localiza_Na_Grade(filtro.texto);
    if (linhas.isEmpty())
        ExibeMsg(t("Nada foi encontrado com o texto digitado."), QStringLiteral("Consulta NF-e"), MsgInformacao);
}

// Stores the text in capitals and, when it is erased after a search that emptied the dates,
// restores a default period. Returns true from two characters on.
bool ListaGerenciadorNF::Texto_Alterado(const QString& texto)
{
    filtro.texto = texto.toUpper();
    if (filtro.texto.isEmpty() && dataVazia(filtro.dataInicial) && dataVazia(filtro.dataFinal)) {
        const QDate hoje = plataforma::hoje();
        filtro.dataInicial = textoData(hoje.addDays(hoje.dayOfWeek() == Qt::Monday ? -3 : -1));
        filtro.dataFinal = textoData(hoje.addDays(7));
    }
    return filtro.texto.size() > 1;
}

// Changes nothing in the list, but each call queries the database and looks at the XML folders.
// The steps depend on each other: the file found and the translated status decide the texts at the
// end. Without a selected row everything keeps its default.
DetalhesGerenciadorNF ListaGerenciadorNF::Detalhes() const
{
    DetalhesGerenciadorNF d;
    const LinhaGerenciadorNF* l = linhaAtual();
    if (!l)
        return d;
    const QString pastaLog20 = filtro.nfse ? pastasFiscais().sPastaNFSeLog20 : pastasFiscais().sPastaNFeLog20;
    d.chaveNF = l->chaveNFe;
    d.nrRecibo = l->nrRecibo;
    d.razaoSocial = l->nomeCliente;
    const QString pagamentos = Consulta_Valor_SQL(QLatin1String(kPagamentos), { l->chaveTabela }).toString();
    d.pagamento = pagamentos.isEmpty() ? QString() : QStringLiteral("| ") + pagamentos + QStringLiteral(" |");
    if (filtro.nfse) {
        d.pastaXml = Pasta_XML_Filial(pastaLog20, sessao().iCodigoFilial);
        // Drops the final separator for display; the file path below adds its own.
        d.pastaXml.chop(1);
        const QString arquivo = d.pastaXml + QLatin1Char('\\') + l->chaveNFe + QStringLiteral("-nfse.xml");
        // The path is filled only when the index finds the note in the session branch's own
        // folder. Left empty, it leads to the texts for a note without a file.
        if (!l->chaveNFe.isEmpty() && IndiceXmlFiliais(pastaLog20, QStringLiteral("-nfse.xml")).pasta(l->chaveNFe, sessao().iCodigoFilial)
            == Pasta_XML_Filial(pastaLog20, sessao().iCodigoFilial))
            d.arquivoXmlCompleto = arquivo;
        const bool validada = l->statusNF == QLatin1String("A") || l->statusNF == QLatin1String("C");
        d.captionAlterar = validada ? QStringLiteral("Ver NFS-e") : QStringLiteral("Alterar");
        d.dataNFSe = l->dataHoraNF.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        d.competencia = l->dataCompetencia.toString(QStringLiteral("dd/MM/yyyy"));
        // The column is padded with zeros: "007" becomes 7 and is shown as "007 - " and the name,
        // while "000" means no professional and leaves the field blank.
        const int vendedor = l->profissional.toInt();
        if (vendedor >= 1)
            d.vendedor = QString::number(vendedor).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ")
                + MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(vendedor),
                    QStringLiteral("NOME"));
    } else {
        // Looked up under the note's own branch, not the session's, so the file of a note listed
        // from another branch can be found as well. The folder comes with its final separator, as
        // the name is joined directly to it.
        const QString pasta = IndiceXmlFiliais(pastaLog20, QStringLiteral("-nfe.xml")).pasta(l->chaveNFe, l->filial);
        d.pastaXml = pasta;
        if (!pasta.isEmpty())
            d.arquivoXmlCompleto = pasta + l->chaveNFe + QStringLiteral("-nfe.xml");
    }

    BotoesGerenciadorNF& b = d.botoes;
    // The branch restricts NF-e only. In NFS-e mode the status decides: "A" allows cancelling and
    // printing, "P" allows sending and deleting the RPS.
    if (l->filial == sessao().iCodigoFilial || filtro.nfse) {
        if (filtro.nfse) {
            b.cancelar = b.imprimir = l->statusNF == QLatin1String("A");
            b.consultar = !l->statusNF.isEmpty();
            b.alterar = true;
            b.excluirRps = l->statusNF == QLatin1String("P");
            b.enviar = l->statusNF == QLatin1String("P");
        } else {
            b.alterar = b.clonar = b.enviar = b.consultar = b.cancelar = b.excluirRps = b.espelho = b.imprimir
                = b.inutilizar = true;
        }
    } else {
        d.aguardeVisivel = true;
        d.aguardeTexto = t("Esta NF-e pertence a outra filial. Só é possível imprimir.");
        b.imprimir = b.inutilizar = true;
    }

    // From here on `s` is used instead of the stored status. The NFS-e letters "A" and "C" become
    // 100 and 135, so the grouping and the XML checks below serve both modes; "P" and blank pass
    // unchanged.
    QString s = l->statusNF;
    if (filtro.nfse && s == QLatin1String("A"))
        s = QStringLiteral("100");
    else if (filtro.nfse && s == QLatin1String("C"))
        s = QStringLiteral("135");
    const GrupoStatusNF grupo = Grupo_Status_NF(s);
    d.cor = Cor_Grupo_Status(grupo);
    switch (grupo) {
    case GrupoStatusNF::Autorizada:
        d.statusNF = s + QStringLiteral(" - ENVIADA/AUTORIZADA");
        break;
    case GrupoStatusNF::Cancelada:
        d.statusNF = s + QStringLiteral(" - CANCELADA");
        break;
    case GrupoStatusNF::Inutilizada:
        d.statusNF = s + QStringLiteral(" - INUTILIZADA");
        break;
    case GrupoStatusNF::Denegada:
        d.statusNF = s + QStringLiteral(" - ENVIADA/DENEGADA");
        break;
    case GrupoStatusNF::Outro:
        if (filtro.nfse) {
            d.statusNF = QStringLiteral("PENDENTE");
        } else {
            QString texto;
            Mensagem_Status_Sefaz(QString(), s, texto);
            // The limit of 300 characters includes the code and the dash.
            d.statusNF = (s + QStringLiteral(" - ") + texto).left(300);
        }
        break;
    }

    if (!d.arquivoXmlCompleto.isEmpty()) {
        d.arquivoXml = l->chaveNFe + (filtro.nfse ? QStringLiteral("-nfse.xml") : QStringLiteral("-nfe.xml"));
        if (filtro.nfse) {
            // A file with any other status means the system is behind the city's reply, so the
            // user is sent to the consultation; otherwise the stored return log is shown.
            d.motivoXml = (s != QLatin1String("100") && s != QLatin1String("135"))
                ? QStringLiteral("A NFS-e foi encontrada, porém use o botão CONSULTAR para atualizar no sistema.")
                : l->arqRetorno;
        } else {
            // The search is confined to the protocol block, so an xMotivo elsewhere in the file is
            // not picked up.
            Extrai_Texto_Entre_Duplo_Arquivo(d.arquivoXmlCompleto, QStringLiteral("<infProt"), QStringLiteral("</infProt>"),
                QStringLiteral("<xMotivo>"), QStringLiteral("</xMotivo>"), d.motivoXml);
            // The stored status outranks the file: when it is 100 but the protocol says something
            // else, a fixed text replaces the reason read.
            if (s == QLatin1String("100") && !d.motivoXml.toUpper().contains(QLatin1String("AUTORIZADO O USO DA NF-E")))
                d.motivoXml = QStringLiteral(
                    "MODIFICADO PARA: AUTORIZADO O USO DA NF-E - MSG-20112015121124 - XML DEVE TER SIDO RE-CRIADO");
            // The file keeps the authorisation's protocol; what stands now is the cancellation.
            if (grupo == GrupoStatusNF::Cancelada)
                d.motivoXml = s + t(" - CANCELAMENTO DE NF-E HOMOLOGADO");
        }
    } else {
        QString texto;
        // Stays true for the cases with one text for all three fields; the branches that fill the
        // fields themselves turn it off.
        bool copiar = true;
        if (grupo == GrupoStatusNF::Autorizada) {
            texto = t("NF ENVIADA MAS TEM PENDÊNCIA - USE O BOTÃO CONSULTAR");
        } else if (s == QLatin1String("103")) {
            texto = t("LOTE ENVIADO, PORÉM TENTE CONSULTAR A NF PARA VER SE EXISTE UM NOVO STATUS JUNTO À SEFAZ");
        } else if (grupo == GrupoStatusNF::Denegada) {
            texto = QStringLiteral("NF DENEGADA, VERIFIQUE COM A SEFAZ");
        } else if (grupo == GrupoStatusNF::Inutilizada) {
            copiar = false;
            d.arquivoXml.clear();
            d.pastaXml.clear();
            d.motivoXml = t("INUTILIZAÇÃO DE NUMERAÇÃO HOMOLOGADO");
        } else if (s.isEmpty() || (s == QLatin1String("P") && l->arqRetorno.trimmed().isEmpty())) {
            // A pending RPS counts as not sent only while its log is blank; once there is a log,
            // the next branch takes the reason from it.
            texto = t("NF NÃO ENVIADA");
        } else if (filtro.nfse && !l->arqRetorno.trimmed().isEmpty()) {
            copiar = false;
            d.arquivoXml = d.pastaXml = QStringLiteral("NFS-e COM PENDENCIA");
            const QString& log = l->arqRetorno;
            const int codigo = log.indexOf(t("Código  :"));
            const int mensagem = log.indexOf(QStringLiteral("Mensagem:"));
            // Each label has 9 characters, so + 10 skips it and the one character after it:
            // "Código  : E123" gives "E123". A missing label leaves its side blank.
            QString motivo = (codigo >= 0 ? log.mid(codigo + 10, 4) : QString()) + QStringLiteral(" - ")
                + (mensagem >= 0 ? log.mid(mensagem + 10, 150) : QString());
            // The pair goes first; replacing the line feed alone would leave stray carriage
            // returns in the text.
            motivo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            motivo.replace(QLatin1Char('\n'), QLatin1Char(' '));
            // Only the dash remains when neither label was found, and the general pending text is
            // shown instead.
            d.motivoXml = motivo.trimmed() == QLatin1String("-") ? d.arquivoXml : motivo;
        } else {
            texto = t("NF PROVAVELMENTE ENVIADA - MAS ESTÁ COM PENDENCIA");
        }
        if (copiar)
            d.arquivoXml = d.motivoXml = d.pastaXml = texto;
    }
    return d;
}

} // namespace pellurix::nfe
