/*
 * Backs the NFC-e manager screen: it lists the consumer invoices of a period, names and colours
 * their status, works out what the selected one shows and allows, and decides whether it may be
 * sent. A listing first settles authorisations left unstored, then runs one shared SELECT and
 * names the rows. A selected row goes through Detalhes_NFCe, whose result, chiefly the path of the
 * XML it found, is then needed by Envia_NFCe_Gerenciador. The send itself is done by callbacks
 * held in one process-wide object, which have to be installed before a send can pass. The access
 * key, status, emission type and NFE_ENVIADA flag of a row drive nearly every decision.
 */
#include "nfce/GerenciadorNFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "nfce/CloneNFC.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/NotasDaVenda.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace pellurix {

namespace {

// Built on first use and kept for the whole run. Its callbacks stay empty until
// definirEnvioNFCeGerenciador fills them, so whoever calls one tests it first.
EnvioNFCeGerenciador& envio()
{
    static EnvioNFCeGerenciador e;
    return e;
}

// The text ends inside its WHERE, so filters are appended as " AND ..." and the ORDER BY comes
// last. Lista_Gerenciador_NFCe reads the columns by position, 0 to 19, the CASE being 19: a column
// added in the middle shifts every later index. The LEFT JOINs keep a document that has no
// customer, order or VEN_NF row. The newest-document test ignores the period, so a number reissued
// after the period does not show through its older document.
const QString kSelect = QStringLiteral(
    "SELECT VB.CHAVE_TABELA, VB.NR_NF, VB.FILIAL, VB.DATA_EMISSAO, VB.DATA_QUITACAO, VB.DATA_FECHAMENTO, "
    "VB.VR_TOTAL_LIQUIDO, VB.CODIGO_CLIENTE, C.NOME AS NOMECLIENTE, C.CGC_CPF AS CGCCPFCLIENTE, VO.CLIENTE AS "
    "CLIENTEORCA, NF.CHAVE_NFE, NF.NR_RECIBO_NF, NF.STATUS_NF, NF.ARQ_PEDIDO_DE_ENVIO_NFE, "
    "NF.ARQ_RETORNO_DO_ENVIO_NFE, NF.PASTA_XML_DESTINAT_NFE, NF.TP_EMISS, NF.NFE_ENVIADA, "
    // A number passed over: the authority never took its refused note, and a later number of the branch and series
    // is in use. It waits to be voided.
    "CASE WHEN VB.TIPO_DOC = 'NFC' AND COALESCE(NF.NFE_ENVIADA, '') NOT IN ('S', 'X', 'A') AND "
    "COALESCE(NF.STATUS_NF, '') NOT IN ('100', '150', '101', '135', '151', '155', '110', '205', '301', '302', '303', "
    "'103', '-50', '102', '206', '256', '563') AND EXISTS (SELECT 1 FROM VEN_BASIC V2 JOIN VEN_NF N2 ON "
    "N2.CHAVE_TABELA = V2.CHAVE_TABELA WHERE V2.TIPO_DOC = 'NFC' AND V2.FILIAL + 0 = VB.FILIAL AND V2.SERIE_NF = "
    "VB.SERIE_NF AND V2.NR_NF > VB.NR_NF AND N2.NFE_ENVIADA IN ('S', 'X', 'A')) THEN 1 ELSE 0 END FROM VEN_BASIC VB "
    "LEFT JOIN CLIENTES C ON C.CODIGO_CLIENTE = VB.CODIGO_CLIENTE LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = "
    "VB.CHAVE_TABELA LEFT JOIN VEN_NF NF ON NF.CHAVE_TABELA = VB.CHAVE_TABELA WHERE "
    // One row per number and branch: the newest NFC document of it. Asked of each document of the period by the
    // number's index alone, so the list reads its days and not every NFC-e the branch ever issued. ("+ 0": a branch
    // or a range of keys holds nearly every document; looked up by their indexes they would be walked whole.)
    "VB.TIPO_DOC = 'NFC' AND VB.NR_NF IS NOT NULL AND VB.NR_NF <> 0 AND VB.FILIAL IS NOT NULL AND NOT EXISTS (SELECT "
    "1 FROM VEN_BASIC N WHERE N.NR_NF = VB.NR_NF AND N.FILIAL + 0 = VB.FILIAL AND N.TIPO_DOC = 'NFC' AND "
    "N.CHAVE_TABELA + 0 > VB.CHAVE_TABELA)");

QString textoGerenciadorNFCe(const QSqlQuery& q, int coluna)
{
    // A NULL column comes out as an empty string, which is why the status tests here only compare
    // with empty and never ask for NULL.
    return q.value(coluna).toString().trimmed();
}

QString valorGerenciadorNFCe(const QString& sql, int chave)
{
    return Consulta_Valor_SQL(sql, { chave }).toString().trimmed();
}

bool emGerenciadorNFCe(const QString& status, std::initializer_list<const char*> lista)
{
    // Whole-string comparison: an empty status matches no list used here, so blank rows need their
    // own test.
    for (const char* s : lista)
        if (status == QLatin1String(s))
            return true;
    return false;
}

QString pastaFilialLogada()
{
    // The branch is padded to at least two digits: branch 3 gives "XmlDestinatario_Filial03". No
    // trailing backslash is added, so a caller that appends a file name has to add one.
    return sessao().sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial")
        + QStringLiteral("%1").arg(sessao().iCodigoFilial, 2, 10, QLatin1Char('0'));
}

bool existe(const QString& caminho)
{
    // Stored paths use backslashes, so they pass through caminhoLocal before Qt looks for them.
    // The empty test comes first so that a blank path counts as not found.
    return !caminho.isEmpty() && QFileInfo::exists(plataforma::caminhoLocal(caminho));
}

QString mensagemStatus(const QString& status)
{
    QString m;
    Mensagem_Status_Sefaz(QString(), status, m);
    return m;
}

} // namespace

bool LinhaGerenciadorNFCe::contingencia() const
{
    // Either sign is enough. After the authority answers, the status is no longer -50 but emission
    // type 9 still marks the note, so a rejected contingency note is still sent from its signed
    // XML and not issued anew.
    return statusNF == QLatin1String("-50") || tpEmiss == QLatin1String("9");
}

namespace {

// Authorisations whose storing failed (their files kept with the protocol) are stored before the list is read.
// The period's documents lead, the notes reached by key: "+ 0" leaves the notes no road to the documents' key, where a
// plan led by the notes (statistics taken when the shop held a few) reads every note ever kept.
void concluirAutorizacoesPendentes(const QDate& inicio, const QDate& fim, int filial)
{
    // Picks documents that have an access key but whose status is blank or 103, that is, with no
    // final answer recorded. Those flagged A or X are left out.
    QString sql
        = QStringLiteral("SELECT VB.CHAVE_TABELA FROM VEN_BASIC VB JOIN VEN_NF NF ON NF.CHAVE_TABELA = "
                         "VB.CHAVE_TABELA + 0 WHERE VB.TIPO_DOC = 'NFC' AND COALESCE(NF.CHAVE_NFE, '') <> '' AND "
                         "COALESCE(NF.STATUS_NF, '') IN ('', '103') AND COALESCE(NF.NFE_ENVIADA, '') NOT IN "
                         "('A', 'X')");
    // Values are bound by position, so each one must be appended in the same order as its "?"
    // enters the text.
    QVariantList valores;
    // The period counts only when both dates are valid; with one missing, documents of all dates
    // are examined.
    if (inicio.isValid() && fim.isValid()) {
        sql += QStringLiteral(" AND VB.DATA_EMISSAO BETWEEN ? AND ?");
        valores << inicio << fim;
    }
    if (filial > 0) {
        sql += QStringLiteral(" AND VB.FILIAL + 0 = ?"); // the day's index, not the branch's (see kSelect)
        valores << filial;
    }
    // The keys are read out completely before the first one is processed, so the storing does not
    // run in the middle of walking this query.
    QList<int> chaves;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        chaves << q.value(0).toInt();
    for (const int chave : chaves) {
        // Each key has its own try, so one note that cannot be stored stops neither the others nor
        // the listing. AbortoSilencioso is swallowed without a message; other standard exceptions
        // are shown with the sale's key, and the note is picked up again at the next listing while
        // its status stays blank or 103.
        try {
            Conclui_NFCe_Pelo_Arquivo(chave);
        } catch (const AbortoSilencioso&) {
        } catch (const std::exception& e) {
            ExibeMsg(QStringLiteral("Uma NFC-e autorizada pela SEFAZ ainda não pôde ser gravada a partir do seu "
                                    "arquivo (chave da venda ")
                    + QString::number(chave) + QStringLiteral("):||") + textoDoErro(e)
                    + QStringLiteral("||O Gerenciador tentará de novo na próxima atualização da lista."),
                QStringLiteral("NFC-e AUTORIZADA - GRAVAÇÃO PENDENTE"), MsgErro);
        }
    }
}

} // namespace

std::vector<LinhaGerenciadorNFCe> Lista_Gerenciador_NFCe(const QDate& inicio, const QDate& fim, int filial)
{
    // Has to run before the SELECT below: a note stored here then appears in this same list with
    // its new status. It gets the same dates and branch, so only the listed period is settled.
    concluirAutorizacoesPendentes(inicio, fim, filial);
    QString sql = kSelect;
    QVariantList valores;
    if (inicio.isValid() && fim.isValid()) {
        sql += QStringLiteral(" AND (VB.DATA_EMISSAO BETWEEN ? AND ?)");
        valores << inicio << fim;
    }
    // Zero or less means no branch filter at all, which is how the all-branches list is asked for.
    if (filial > 0) {
        sql += QStringLiteral(" AND (VB.FILIAL + 0 = ?)"); // the day's index, not the branch's
        valores << filial;
    }
    // Sorted, not walked along the key's index: from its first key, that walk passes every document ever kept.
    sql += QStringLiteral(" ORDER BY VB.CHAVE_TABELA + 0");
    QSqlQuery q = Executa_Select(sql, valores);
    std::vector<LinhaGerenciadorNFCe> linhas;
    while (q.next()) {
        LinhaGerenciadorNFCe l;
        // The indexes below follow the column order of kSelect.
        l.chave = q.value(0).toInt();
        l.nrNF = q.value(1).toInt();
        l.filial = q.value(2).toInt();
        l.emissao = q.value(3).toDate();
        l.quitacao = q.value(4).toDate();
        l.fechamento = q.value(5).toDate();
        l.vrTotalLiquido = decimalDoCampo(q, 6);
        l.codigoCliente = q.value(7).toInt();
        l.nomeCliente = textoGerenciadorNFCe(q, 8);
        l.cgcCpfCliente = textoGerenciadorNFCe(q, 9);
        l.clienteOrca = textoGerenciadorNFCe(q, 10);
        l.chaveNFe = textoGerenciadorNFCe(q, 11);
        l.nrRecibo = textoGerenciadorNFCe(q, 12);
        l.statusNF = textoGerenciadorNFCe(q, 13);
        l.arqPedidoEnvio = textoGerenciadorNFCe(q, 14);
        l.arqRetornoEnvio = textoGerenciadorNFCe(q, 15);
        l.pastaXml = textoGerenciadorNFCe(q, 16);
        l.tpEmiss = textoGerenciadorNFCe(q, 17);
        l.nfeEnviada = textoGerenciadorNFCe(q, 18);
        // Column 19 is the CASE of kSelect: 1 for a refused number already overtaken by a later
        // one in use.
        l.lacuna = q.value(19).toInt() == 1;
        linhas.push_back(std::move(l));
    }
    // Runs after the loop because the name depends on the status, the flag, the access key and the
    // gap mark together.
    Preenche_Nomes_Status(linhas);
    return linhas;
}

std::vector<LinhaGerenciadorNFCe> Lista_Gerenciador_NFCe_Filial(QDate& inicio, QDate& fim)
{
    // Both dates are references, so the caller gets back the values used. Each blank one is filled
    // on its own: opened on the 10th with both blank, the range is the 7th to the 10th.
    if (!inicio.isValid())
        inicio = plataforma::hoje().addDays(-3);
    if (!fim.isValid())
        fim = plataforma::hoje();
    return Lista_Gerenciador_NFCe(inicio, fim, sessao().iCodigoFilial);
}

std::vector<LinhaGerenciadorNFCe> Lista_Gerenciador_NFCe_Periodo(const QDate& inicio, const QDate& fim)
{
    // Every branch's notes only where the installation lets the manager work on all branches; otherwise a
    // branch's operator would see and send another branch's notes.
    const bool todas
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-Gerenciador_TodasFiliais"), false)
              .trimmed()
              .toUpper()
        == QLatin1String("S");
    // Dates are passed on unfilled here, unlike in the branch list: if either is invalid the
    // period filter drops out. Branch 0 lifts the branch filter.
    return Lista_Gerenciador_NFCe(inicio, fim, todas ? 0 : sessao().iCodigoFilial);
}

QString Localiza_XML_NFCe_Gerenciador(const QString& chaveNFe)
{
    if (chaveNFe.isEmpty())
        return {};
    QString pasta;
    // The search starts from the logged branch's folder and answers through the last argument; a
    // folder left empty means the XML was not found.
    Localiza_Pasta_XML_NFCe(pastaFilialLogada(), chaveNFe, pasta);
    if (pasta.isEmpty())
        return {};
    // The folder may come with or without its trailing backslash, so one is added only when
    // missing.
    if (!pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('\\');
    return pasta + chaveNFe + QStringLiteral("-nfce.xml");
}

QString Nome_Status_NFCe(const QString& statusNF, const QString& nfeEnviada, bool xmlEncontrado)
{
    // The A flag decides only while no status is recorded; once the authority has answered, the
    // status names the note.
    if (statusNF.isEmpty() && nfeEnviada == QLatin1String("A"))
        return QStringLiteral("A INUTILIZAR");
    // The database status alone is not enough here: a 100 or 205 whose XML is not on disk is named
    // PENDENTE, so the operator sees that its file still has to be recovered.
    if (statusNF == QLatin1String("100") || statusNF == QLatin1String("205")) {
        if (!xmlEncontrado)
            return QStringLiteral("PENDENTE");
        return statusNF == QLatin1String("100") ? QStringLiteral("ENVIADA") : QStringLiteral("DENEGADA");
    }
    if (emGerenciadorNFCe(statusNF, { "101", "135", "155" }))
        return QStringLiteral("CANCELADA");
    if (statusNF == QLatin1String("-50"))
        return QStringLiteral("CONTINGÊNCIA");
    if (emGerenciadorNFCe(statusNF, { "102", "563" }))
        return QStringLiteral("INUTILIZADA");
    // Everything not matched above ends here, such as a blank status without the A flag, or 103.
    return QStringLiteral("PENDENTE");
}

void Preenche_Nomes_Status(std::vector<LinhaGerenciadorNFCe>& linhas)
{
    for (LinhaGerenciadorNFCe& l : linhas) {
        // Only these two statuses use the file in their name, so the folder search, the slow part,
        // is skipped for the other rows.
        const bool procurar = l.statusNF == QLatin1String("100") || l.statusNF == QLatin1String("205");
        // The gap mark wins over the status: such a row carries a rejection code that would
        // otherwise be named PENDENTE.
        l.statusNome = l.lacuna ? QStringLiteral("A INUTILIZAR")
                                : Nome_Status_NFCe(l.statusNF, l.nfeEnviada,
                                    procurar && !Localiza_XML_NFCe_Gerenciador(l.chaveNFe).isEmpty());
    }
}

quint32 Cor_Status_NFCe(const QString& statusNF, const QString& statusNome)
{
    // The name is tested before the code because the two can disagree: status 100 without its XML
    // is named PENDENTE and turns out 0xFF00FF, not the green 0x008000 of an authorised note.
    if (statusNome == QLatin1String("A INUTILIZAR"))
        return 0x000000;
    if (statusNome == QLatin1String("PENDENTE"))
        return 0xFF00FF;
    if (emGerenciadorNFCe(statusNF, { "101", "135", "155" }))
        return 0xFF0000;
    if (statusNF == QLatin1String("100"))
        return 0x008000;
    if (statusNF == QLatin1String("205"))
        return 0x800000;
    if (statusNF == QLatin1String("-50"))
        return 0x0000FF;
    return 0x000000;
}

DetalhesNFCe Detalhes_NFCe(const LinhaGerenciadorNFCe& l)
{
    // The steps depend on each other: the status settles which file name to look for, the file
    // found settles the path and reason, and the status again settles the buttons. Nothing is
    // written to the row or the database.
    DetalhesNFCe d;
    d.chaveNFe = l.chaveNFe;
    d.recibo = l.nrRecibo;
    d.pasta = pastaFilialLogada() + QLatin1Char('\\');
    // A contingency note is its signed copy only until the authority answers it; then, sent from here like any
    // other, it is its stored nfeProc (authorised, denied or cancelled afterwards).
    const bool soAssinada
        = l.contingencia() && !emGerenciadorNFCe(l.statusNF, { "100", "150", "205", "101", "135", "155" });
    // The same access key can have two files, the signed contingency copy and the stored one; the
    // suffix tells them apart, so the wrong choice would show or send the other document.
    const QString nome
        = l.chaveNFe + (soAssinada ? QStringLiteral("-nfce-contingencia.xml") : QStringLiteral("-nfce.xml"));
    // The logged branch's folder is tried first; the wider search runs only when the file is not
    // there.
    QString caminho = d.pasta + nome;
    if (!existe(caminho)) {
        QString pasta;
        Localiza_Pasta_XML_NFCe(d.pasta, l.chaveNFe, pasta);
        if (!pasta.isEmpty() && !soAssinada)
            caminho = (pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('\\')) + nome;
        else if (soAssinada)
            for (int filial = 1; filial <= 99 && !existe(caminho); ++filial) {
                // Branches 1 to 99 are tried in order, and the loop condition stops at the first
                // hit. The name is joined directly, so the folder returned must already end in its
                // separator. If none holds the file, the path keeps its first value and fails the
                // test further down.
                const QString outra = Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, filial) + nome;
                if (existe(outra))
                    caminho = outra;
            }
    }
    const QString s = l.statusNF;
    if (s == QLatin1String("100")) {
        d.linhaStatus = s + QStringLiteral(" - ENVIADA/AUTORIZADA");
        d.cor = 0x008000;
    } else if (s == QLatin1String("205")) {
        d.linhaStatus = s + QStringLiteral(" - ENVIADA/DENEGADA");
        d.cor = 0x800000;
    } else if (emGerenciadorNFCe(s, { "101", "135", "155" })) {
        d.linhaStatus = s + QStringLiteral(" - CANCELADA");
        d.cor = 0xFF0000;
    } else if (s == QLatin1String("-50")) {
        d.linhaStatus = s + QStringLiteral(" : CONTIGÊNCIA - NECESSÁRIO ENVIAR");
        d.cor = 0x0000FF;
    } else if (emGerenciadorNFCe(s, { "102", "563" })) {
        d.linhaStatus = s + QStringLiteral(" : INUTILIZADA");
        d.cor = 0x800000;
    } else {
        // Here the text comes from the status table and has no fixed length, unlike the branches
        // above, which is what the cut to 300 characters below is for.
        d.linhaStatus = s + QStringLiteral(" - ") + mensagemStatus(s);
        d.cor = 0xFF00FF;
    }
    d.linhaStatus = d.linhaStatus.left(300);

    // The path is filled only once the file is known to exist. Envia_NFCe_Gerenciador relies on
    // this: for a contingency note, an empty path stops the send.
    if (existe(caminho)) {
        d.caminho = caminho;
        d.arquivo = nome;
        QString motivo;
        // The outer pair of markers confines the search to the protocol block, so a reason
        // elsewhere in the XML is not taken. The opening marker has no ">" because the element may
        // carry an attribute.
        Extrai_Texto_Entre_Duplo_Arquivo(caminho, QStringLiteral("<infProt"), QStringLiteral("</infProt>"),
            QStringLiteral("<xMotivo>"), QStringLiteral("</xMotivo>"), motivo);
        // The database says authorised but the file's reason does not, or is missing: the operator
        // sees this text in place of the stored reason.
        if (s == QLatin1String("100") && !motivo.toUpper().contains(QLatin1String("AUTORIZADO O USO DA NF-E")))
            motivo = QStringLiteral("MODIFICADO PARA: AUTORIZADO O USO DA NF-E - MSG-20112015121124 - XML DEVE TER "
                                    "SIDO RE-CRIADO");
        d.motivo = motivo;
    } else {
        // Stays empty for the voided-number statuses, which get their own fixed text below.
        QString pendencia;
        if (s == QLatin1String("100") || s == QLatin1String("205"))
            pendencia = QStringLiteral("NF ENVIADA MÁS TEM PENDÊNCIA - TENTE ATUALIZAR");
        else if (s == QLatin1String("103"))
            pendencia = QStringLiteral("LOTE ENVIADO, PORÉM TENTE ATUALIZAR A NF PARA VER SE EXISTE UM NOVO STATUS "
                                       "JUNTO À SEFAZ");
        else if (s == QLatin1String("-50"))
            pendencia = QStringLiteral("NECESSÁRIO ENVIAR NFC-E EM CONTINGÊNCIA");
        else if (!s.isEmpty() && !emGerenciadorNFCe(s, { "102", "206", "256", "563" }))
            pendencia = QStringLiteral("NF PROVAVELMENTE ENVIADA - MAS ESTÁ COM PENDÊNCIA");
        else if (s.isEmpty())
            pendencia = QStringLiteral("NF NÃO ENVIADA");
        // A voided number has no note file to show, so the file and folder boxes are emptied and
        // only the reason is given.
        if (emGerenciadorNFCe(s, { "102", "206", "256", "563" })) {
            d.arquivo.clear();
            d.pasta.clear();
            d.motivo = QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO HOMOLOGADA");
        } else {
            // The same pending text goes into all three boxes, so from here on the folder field is
            // display text and must not be used as a path. Test the path field to know whether a
            // file exists.
            d.arquivo = d.motivo = d.pasta = pendencia;
        }
    }

    using E = EstadoBotao;
    // The arguments are positional and of one type: send, consult, full consult, cancel, print.
    // Swapping two would compile and enable the wrong button.
    const auto botoes = [&d](E enviar, E consultar, E completa, E cancelar, E imprimir) {
        d.enviar = enviar;
        d.consultar = consultar;
        d.consultaCompleta = completa;
        d.cancelar = cancelar;
        d.imprimir = imprimir;
    };
    // Blank or -50 can still be sent, 100 can be consulted, cancelled and printed but not sent,
    // and denied or cancelled notes allow nothing. Any other status, such as 103, matches no
    // branch and leaves the five buttons at Inalterado.
    if (s == QLatin1String("-50") || s.isEmpty())
        botoes(E::Ligado, E::Desligado, E::Desligado, E::Desligado, E::Ligado);
    else if (s == QLatin1String("100"))
        botoes(E::Desligado, E::Ligado, E::Ligado, E::Ligado, E::Ligado);
    else if (emGerenciadorNFCe(s, { "205", "101", "135", "155" }))
        botoes(E::Desligado, E::Desligado, E::Desligado, E::Desligado, E::Desligado);
    return d;
}

void definirEnvioNFCeGerenciador(EnvioNFCeGerenciador e)
{
    // Replaces the whole set of callbacks at once, so one left empty in the new set is no longer
    // available even if it was installed before.
    envio() = std::move(e);
}

const EnvioNFCeGerenciador& envioNFCeGerenciador()
{
    // Refers to the shared object itself, so a reference kept by a caller sees a later
    // installation.
    return envio();
}

QString Certificado_Emitente_NFCe()
{
    // Local to this call: the caller receives only the returned text.
    QString serie;
    return TConfigNFE_DFX::BuscaNumSerieCertificado(
        Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC")), serie);
}

bool Envia_NFCe_Gerenciador(
    const LinhaGerenciadorNFCe& l, const DetalhesNFCe& d, const QString& certificado, QStringList& log)
{
    // The checks run from the row's own state to the installation, and the first failure shows its
    // message and returns false. This one comes first because a number set aside for voiding must
    // not be sent whatever else is in order.
    if (l.statusNF.isEmpty() && l.nfeEnviada == QLatin1String("A")) {
        ExibeMsg(QStringLiteral("Esta NFC-e está marcada como \"A INUTILIZAR\", significa que ela foi emitida porém o "
                                "sistema detectou a necessidade de enviar em contingência. Por este motivo uma nova "
                                "NFC-e foi gerada e esta será inutilizada/cancelada automaticamente para evitar "
                                "duplicidade. Por este motivo ela não poderá ser enviada"),
            QStringLiteral("Enviar NFC-e"), MsgInformacao);
        return false;
    }
    // The certificate is only checked for being present; it is not handed to the callbacks.
    if (certificado.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Certificado digital do emitente tem que ser preechido"),
            QStringLiteral("ERRO Certificado digital"), MsgErro);
        return false;
    }
    const QString s = l.statusNF;
    // These statuses mean the authority already has the note, so a second send would come back as
    // a duplicate. Status 205 is stopped just below with its own explanation.
    if (emGerenciadorNFCe(s, { "100", "104", "105" })) {
        ExibeMsg(QStringLiteral("NF já foi enviada anteriormente para SEFAZ, pois seu status é :|") + s
                + QLatin1Char('(') + mensagemStatus(s)
                + QStringLiteral(
                    ")|MSG-13122015105301, não é possível enviar novamente, daria erro de duplicidade. ||"
                    "Caso não consiga imprimir o DANFE da NF, tente antes atualizar esta NF para eliminar "
                    "suas PENDÊNCIAS, ser recriado o XML e sem seguida ser possível a impressão do DANFE."),
            QStringLiteral("ENVIAR NF (JÁ ENVIADA)"), MsgErro);
        return false;
    }
    if (s == QLatin1String("205")) {
        ExibeMsg(QStringLiteral("NF já foi enviada(PORÉM DENEGADA) anteriormente para SEFAZ, pois seu status é :|205 (")
                + mensagemStatus(s)
                + QStringLiteral(")|MSG-13122015105252, não é possível enviar novamente, daria erro de duplicidade. ||"
                                 "IMPORTANTE: Não é possível imprimir uma NF denegada, POR GENTILEZA entenda que isto "
                                 "não depende do nosso sistema, peça ao destinatário que consulte o contador do mesmo "
                                 "para sanar quais são as irregularidades que existe no cadastro do destinatário junto "
                                 "ao SEFAZ."),
            QStringLiteral("ENVIAR NF (JA ENVIADA PORÉM DENEGADA)"), MsgErro);
        return false;
    }
    QString xml;
    // Only a contingency note is sent from its file, at the path Detalhes_NFCe found, so the
    // details passed in must belong to this same row.
    if (l.contingencia()) {
        QFile f(plataforma::caminhoLocal(d.caminho));
        if (d.caminho.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            ExibeMsg(QStringLiteral("Xml Não Encontrado"), QStringLiteral("Informação"), MsgInformacao);
            return false;
        }
        xml = QString::fromUtf8(f.readAll());
    }
    const EnvioNFCeGerenciador& e = envio();
    // Both callbacks are required although one send uses just one of them. Calling an empty
    // std::function would throw, so this test has to stay ahead of either call.
    if (!e.emitir || !e.enviarContingencia) {
        ExibeMsg(QStringLiteral("A emissão da NFC-e não está disponível nesta instalação."),
            QStringLiteral("Enviar NFC-e"), MsgAviso);
        return false;
    }
    if (!l.contingencia()) {
        const int pedido = Pedido_A_Emitir_NFCe(l.chave);
        // Pedido_A_Emitir_NFCe shows its own message when the order is missing or the sale already
        // has a note, so none is added here.
        if (pedido <= 0)
            return false;
        // Issued by the branch that issued the refused note.
        e.emitir(pedido, l.filial, log);
        // The callback's own result is not looked at: true says that the flow was started, not
        // that the note was authorised. Situacao_Notas_Da_Venda tells what came of it.
        return true;
    }
    // A contingency note whose status is no longer -50 has been answered, so its signed XML goes
    // out again unchanged only if the user insists; any reply but yes ends the send.
    if (s != QLatin1String("-50")) {
        QString rejeicao;
        Mensagem_Sefaz_Ini(s, rejeicao);
        if (ExibeMsg(QStringLiteral("Este registro se trata de um pedido que foi emitido em contingência e após ser "
                                    "enviado à receita retornou uma rejeição. Para que ele seja autorizado, será "
                                    "necessário corrigí-lo na alteração de pedidos.|A rejeição ocorrida foi: |")
                    + s + QStringLiteral(": ") + rejeicao
                    + QStringLiteral("||Mesmo assim deseja enviar este XML para receita?"),
                QStringLiteral("Envio de XML para Sefaz"), MsgPergunta)
            != RespSim)
            return false;
    }
    // The stored note is sent as it was signed: line breaks would break its signature.
    xml.remove(QStringLiteral("\r\n"));
    e.enviarContingencia(l.chave, xml, log);
    // As with a normal emission, true means handed over and not accepted.
    return true;
}

QStringList Situacao_Notas_Da_Venda(int chaveLinha)
{
    // The row may be the NFC-e document or the order itself; the type decides whether the order
    // has to be looked up.
    const bool nfc
        = valorGerenciadorNFCe(QStringLiteral("SELECT TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), chaveLinha)
        == QLatin1String("NFC");
    const int pedido = nfc ? Chave_Pedido_Da_NFCe(chaveLinha) : chaveLinha;
    // Matches the row's own document by key and the other notes by the order number kept in
    // ORIGEM_DOC. When no order is found the subselect yields nothing, and the row's own note is
    // still reported.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT N.NR_NF, VN.STATUS_NF, VN.NFE_ENVIADA FROM VEN_BASIC N JOIN VEN_NF VN ON "
                       "VN.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC = 'NFC' AND (N.CHAVE_TABELA = ? OR "
                       "N.ORIGEM_DOC = (SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?)) ORDER BY "
                       "N.NR_NF, N.CHAVE_TABELA"),
        { chaveLinha, pedido });
    QStringList notas;
    while (q.next()) {
        const QString status = textoGerenciadorNFCe(q, 1);
        QString situacao;
        if (status.isEmpty())
            situacao = QStringLiteral("sem resposta da SEFAZ, não autorizada");
        else if (status == QLatin1String("-50"))
            situacao = QStringLiteral("em contingência, ainda não autorizada");
        else {
            const QString texto = mensagemStatus(status);
            // A status without a text in the table still gets a wording, so the line never ends at
            // the dash.
            situacao = status + QStringLiteral(" - ") + (texto.isEmpty() ? QStringLiteral("não autorizada") : texto);
        }
        // Added after any situation, since a note can have an answer, or none, and still be
        // flagged for voiding.
        if (textoGerenciadorNFCe(q, 2) == QLatin1String("A"))
            situacao += QStringLiteral(" (número a inutilizar)");
        notas << QStringLiteral("NFC-e nº ") + textoGerenciadorNFCe(q, 0) + QStringLiteral(": ") + situacao;
    }
    return notas;
}

int Pedido_A_Emitir_NFCe(int chaveLinha)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TIPO_DOC, NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveLinha });
    // The row is no longer in VEN_BASIC: 0 is returned without a message.
    if (!q.next())
        return 0;
    const bool nfc = textoGerenciadorNFCe(q, 0) == QLatin1String("NFC");
    const QString numero = textoGerenciadorNFCe(q, 1);
    // A refused note is issued again from its order, which the authorisation then links and settles; a clone of the
    // note itself would leave the order free for a second note.
    const int pedido = nfc ? Chave_Pedido_Da_NFCe(chaveLinha) : chaveLinha;
    if (pedido <= 0) {
        ExibeMsg(QStringLiteral("O pedido de origem da NFC-e número ") + numero
                + QStringLiteral(" não foi encontrado: ela não pode ser emitida de novo por aqui."),
            QStringLiteral("Enviar NFC-e"), MsgAviso);
        return 0;
    }
    // One sale, one live note of any kind: a sale that already has one is not issued again. An NFC-e whose send went
    // unanswered is consulted by the flow before anything is cloned.
    for (const NotaDaVenda& n : Notas_Da_Venda(pedido)) {
        // Only an NFC-e with an uncertain or unsent situation is let through. A live note of
        // another type blocks the sale even in those same situations, because the NFC-e flow's
        // consultation would not settle it.
        const bool aConsultar = n.tipo == QLatin1String("NFC")
            && (n.situacao == SituacaoNota::Incerta || n.situacao == SituacaoNota::NaoEnviada);
        if (n.viva && !aConsultar) {
            ExibeMsg(Texto_Venda_Ja_Tem_Nota(n), QStringLiteral("Enviar NFC-e"), MsgAviso);
            return 0;
        }
    }
    return pedido;
}

FaixaLacunaNFCe Faixa_Lacuna_NFCe(const std::vector<LinhaGerenciadorNFCe>& linhas, const LinhaGerenciadorNFCe& linha)
{
    // Leaves both ends at 0, which tells the caller there is no run to prefill.
    if (!linha.lacuna)
        return {};
    // Only gaps of the same branch among the rows given are known, so a run that continues outside
    // the listed period is cut at its edge.
    QSet<int> lacunas;
    for (const LinhaGerenciadorNFCe& l : linhas)
        if (l.lacuna && l.filial == linha.filial)
            lacunas.insert(l.nrNF);
    // Grows from the row's own number in both directions until a number is not a gap. With gaps
    // 10, 11 and 13, row 11 gives 10 to 11, and row 13 gives 13 to 13 because 12 is missing from
    // the set.
    FaixaLacunaNFCe f { linha.nrNF, linha.nrNF };
    while (lacunas.contains(f.inicial - 1))
        --f.inicial;
    while (lacunas.contains(f.final + 1))
        ++f.final;
    return f;
}

bool Confirma_Inutilizacao_Contingencia(const LinhaGerenciadorNFCe& l)
{
    // Only emission type 9 asks the question; status is not considered here, so this is narrower
    // than contingencia(). Other notes go straight on to the voiding screen.
    if (l.tpEmiss != QLatin1String("9"))
        return true;
    return ExibeMsg(QStringLiteral("Esta NFC-e número: ") + QString::number(l.nrNF)
                   + QStringLiteral(" Se trata de uma contingência, caso seu cliente possua em mãos sua via deste "
                                    "documento, a inutilização desta numeração pode causar futuras fiscalizações, "
                                    "salvo se a via do cliente for entregue após gerado outro documento referente a "
                                    "esta venda ou houver consenso com cliente.||Mesmo assim deseja prosseguir com a "
                                    "inutilização?"),
               QStringLiteral("Inutilizar NFC-e"), MsgPergunta)
        == RespSim;
}

void Cancela_Tentativas_Gerenciador()
{
    // Only the message is shown here; no flag is set and no running attempt is touched.
    ExibeMsg(QStringLiteral("Operação cancelada pelo usuário - MSG-30112015200258|"),
        QStringLiteral("CANCELAMENTO DE TENTATIVAS"), MsgInformacao);
}

} // namespace pellurix
