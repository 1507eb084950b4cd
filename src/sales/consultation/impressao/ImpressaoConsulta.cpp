/*
 * Sends the print request of one consultation row to the step that can print it. The row's number
 * decides the route: RC goes straight to the shared dispatcher, while ED or OS is first checked
 * for linked fiscal documents, and the caller's dialog is asked only when there are some. The
 * NFC-e, NF-e and service-order steps are callbacks kept in one shared object, which their
 * subsystems must install before a print is asked for.
 */
#include "sales/consultation/impressao/ImpressaoConsulta.h"

#include "shared/data/SqlGenerico.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/DocumentoVenda.h"

namespace pellurix {

namespace {

// The object is built on the first call, so callbacks can be installed even during static
// initialization, whatever order the files are initialized in.
ServicosImpressaoConsulta& servicos()
{
    static ServicosImpressaoConsulta s;
    return s;
}

void naoDisponivel(const QString& oque)
{
    ExibeMsg(oque + QStringLiteral(" não está disponível nesta instalação."), QStringLiteral("Impressão"), MsgAviso);
}

TIDDocVenda identidade(const LinhaConsultaImpressao& linha)
{
    TIDDocVenda d;
    // The row carries only the number and keys, so the document type is read from VEN_BASIC at
    // print time.
    d.TIPO_DOC = aparar(
        Consulta_Valor_SQL(QStringLiteral("SELECT TIPO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { linha.chave })
            .toString());
    d.NR_PED_ORC_OS = linha.numero;
    d.CHAVE_TABELA = QString::number(linha.chave);
    return d;
}

void imprimeOS(const LinhaConsultaImpressao& linha)
{
    const TIDDocVenda documento = identidade(linha);
    Escolhe_Layout_Impressao(QStringLiteral("OS"), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // The operator's choice comes back through this shared state, so it is read only after the
    // layout dialog has run.
    const ImpressaoCorrente& corrente = impressaoCorrente();
    if (corrente.sAcaoImpressao == QLatin1String("CANCELAR"))
        return;
    const QString layout = corrente.sArquivoLayoutImpressao.toUpper();
    const bool grafico
        = layout.contains(QLatin1String("-OS_GRAFICO")) || layout.contains(QLatin1String("-OS_RECIBO_GRAFICO.LAY"));
    // Only a graphic layout is e-mailed here; a text layout with ENVIAR goes on to the installed
    // callback with that action.
    if (grafico && corrente.sAcaoImpressao == QLatin1String("ENVIAR")) {
        Envia_Email_Documento_Venda(documento, linha.numero, QStringLiteral("Ordem de serviço (O.S.):"));
        return;
    }
    if (!servicos().imprimirOS) {
        naoDisponivel(QStringLiteral("A impressão de ordens de serviço"));
        return;
    }
    servicos().imprimirOS(linha.chave, corrente.sAcaoImpressao, grafico);
}

} // namespace

QString Documentos_Fiscais_Vinculados(const QString& numero, const QString& chave)
{
    QString vinculados;
    if (Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 CHAVE_TABELA FROM VEN_NF WHERE PEDIDO_RECUPERADO = ?"),
            { Somente_Numeros_Zeros(chave, 0).toLongLong() })
            .toString()
            .size()
        > 0)
        vinculados = QStringLiteral("NF");
    // Only the linked document with the lowest key is looked at, and its type alone decides
    // whether NFC is added.
    const QString tipo
        = aparar(Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 TIPO_DOC FROM VEN_BASIC WHERE ORIGEM_DOC = ? "
                                                   "ORDER BY CHAVE_TABELA"),
            { numero })
                     .toString());
    if (tipo == QLatin1String("NFC"))
        vinculados += QStringLiteral("|NFC");
    return vinculados;
}

BotoesOpcaoImpressao Botoes_Opcao_Impressao(const QString& vinculados, const QString& numero)
{
    BotoesOpcaoImpressao b;
    // The leading bar matters: "NF|NFC" starts with NF and enables NF-e, while "|NFC" does not.
    b.nfe = vinculados.startsWith(QLatin1String("NF")) && !vinculados.startsWith(QLatin1String("NFC"));
    b.nfce = vinculados.contains(QLatin1String("|NFC"));
    // The comparison is exact: with "NF|NFC" a service order keeps the order button and gets no
    // service-order button.
    if (vinculados == QLatin1String("|NFC") && numero.contains(QLatin1String("OS"))) {
        b.os = true;
        b.pedido = false;
    }
    return b;
}

void definirServicosImpressaoConsulta(ServicosImpressaoConsulta s)
{
    // The whole set is replaced, so a callback left empty in the new set is no longer available.
    servicos() = std::move(s);
}

void Imprime_Da_Consulta(const LinhaConsultaImpressao& linha, const EscolhaOpcaoImpressao& escolher)
{
    if (linha.numero.isEmpty())
        return;
    if (linha.numero.contains(QLatin1String("RC"))) {
        Imprime_Documento_Venda(identidade(linha));
        return;
    }
    if (!linha.numero.contains(QLatin1String("ED")) && !linha.numero.contains(QLatin1String("OS")))
        return;
    const QString vinculados = Documentos_Fiscais_Vinculados(linha.numero, QString::number(linha.chave));
    // Without linked documents the result is 1 and no dialog opens, so even an OS number then
    // prints through the shared dispatcher and not through imprimeOS.
    const int resultado = vinculados.isEmpty() ? 1 : escolher(Botoes_Opcao_Impressao(vinculados, linha.numero));
    switch (resultado) {
    case 7:
        if (servicos().imprimirNFCe)
            servicos().imprimirNFCe(linha.chaveNFC, linha.codigoCliente);
        else
            naoDisponivel(QStringLiteral("A impressão da NFC-e"));
        break;
    case 6:
        if (servicos().imprimirNFe)
            servicos().imprimirNFe(linha.chaveNFe, linha.codigoCliente);
        else
            naoDisponivel(QStringLiteral("A impressão da NF-e"));
        break;
    case 1:
        Imprime_Documento_Venda(identidade(linha));
        break;
    case 8:
        imprimeOS(linha);
        break;
    default:
        break;
    }
}

} // namespace pellurix
