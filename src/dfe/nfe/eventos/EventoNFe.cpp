/*
 * Supplies the fixed texts of an event and the values derived from its fields: the description of
 * its type, its code and its organ. The TInfEvento methods compute their result from
 * cOrgaoInformado, chNFe and tpEvento at each call and store nothing, so a change to those fields
 * shows at the next call. DescEvento passes through the free function, which also serves callers
 * that have a type but no event. The conditions-of-use text comes in through
 * TDetEvento::setXCondUso when that is given an empty value.
 */
#include "dfe/nfe/eventos/EventoNFe.h"

#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

// The adjacent literals join into a single line of text, so the space that ends each piece but the
// last keeps the words apart. Until setXCondUso is called, xCondUso() is empty and not this text.
const QString kCondicoesUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

// Several types share a description, so the text cannot be turned back into a type: teEPEC and
// teEPECNFe both give "EPEC".
QString DescricaoEventoNFe(TdfxTpEvento tipo)
{
    using T = TdfxTpEvento;
    switch (tipo) {
    case T::teCCe:
        return QStringLiteral("Carta de Correcao");
    case T::teCancelamento:
        return QStringLiteral("Cancelamento");
    case T::teManifDestConfirmacao:
        return QStringLiteral("Confirmacao da Operacao");
    case T::teManifDestCiencia:
        return QStringLiteral("Ciencia da Operacao");
    case T::teManifDestDesconhecimento:
        return QStringLiteral("Desconhecimento da Operacao");
    case T::teManifDestOperNaoRealizada:
        return QStringLiteral("Operacao nao Realizada");
    case T::teEncerramento:
        return QStringLiteral("Encerramento");
    case T::teEPEC:
    case T::teEPECNFe:
        return QStringLiteral("EPEC");
    case T::teInclusaoCondutor:
        return QStringLiteral("Inclusao Condutor");
    case T::teMultiModal:
        return QStringLiteral("Registro Multimodal");
    case T::teRegistroPassagem:
        return QStringLiteral("Registro de Passagem");
    case T::teRegistroPassagemBRId:
        return QStringLiteral("Registro de Passagem BRId");
    case T::teRegistroCTe:
        return QStringLiteral("CT-e Autorizado para NF-e");
    case T::teRegistroPassagemNFeCancelado:
        return QStringLiteral("Registro de Passagem para NF-e Cancelado");
    case T::teRegistroPassagemNFeRFID:
        return QStringLiteral("Registro de Passagem para NF-e RFID");
    case T::teCTeCancelado:
        return QStringLiteral("CT-e Cancelado");
    case T::teMDFeCancelado:
    case T::teMDFeCancelado2:
        return QStringLiteral("MDF-e Cancelado");
    case T::teVistoriaSuframa:
        return QStringLiteral("Vistoria SUFRAMA");
    case T::tePedProrrog1:
    case T::tePedProrrog2:
        return QStringLiteral("Pedido de Prorrogacao");
    case T::teCanPedProrrog1:
    case T::teCanPedProrrog2:
        return QStringLiteral("Cancelamento de Pedido de Prorrogacao");
    case T::teEventoFiscoPP1:
    case T::teEventoFiscoPP2:
    case T::teEventoFiscoCPP1:
    case T::teEventoFiscoCPP2:
        return QStringLiteral("Evento Fisco");
    case T::teRegistroPassagemNFe:
        return QStringLiteral("Registro de Passagem NF-e");
    case T::teConfInternalizacao:
        return QStringLiteral("Confirmacao de Internalizacao da Mercadoria na SUFRAMA");
    case T::teCTeAutorizado:
        return QStringLiteral("CT-e Autorizado");
    case T::teMDFeAutorizado:
    case T::teMDFeAutorizado2:
        return QStringLiteral("MDF-e Autorizado");
    case T::teCancelamentoPorSubstituicao:
        return QStringLiteral("Cancelamento por substituicao");
    case T::te110180:
        return QStringLiteral("Comprovante de Entrega do CT-e");
    case T::teComprEntregaNFe:
        return QStringLiteral("Comprovante de Entrega da NF-e");
    case T::teCancComprEntregaNFe:
        return QStringLiteral("Cancelamento Comprovante de Entrega da NF-e");
    case T::teAtorInteressadoNFe:
        return QStringLiteral("Ator interessado na NF-e");
    // Types without a case, such as teNaoMapeado, end here with a null QString. Because of this
    // branch the compiler does not warn when a new enumerator has no description.
    default:
        return {};
    }
}

int TInfEvento::cOrgao() const
{
    // Zero means "not given", so an organ set by the caller wins over the key: 91 with a key that
    // begins with 35 gives 91, while 0 with that key gives 35.
    if (cOrgaoInformado != 0)
        return cOrgaoInformado;
    bool ok = false;
    // An empty key fails the conversion and so ends as 0.
    const int uf = chNFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

QString TInfEvento::TipoEvento() const
{
    const QString codigo = TpEventoToStr(tpEvento);
    // A code with a leading minus sign counts as no code, so it never leaves here as text.
    return codigo.startsWith(QLatin1Char('-')) ? QString() : codigo;
}

QString TInfEvento::DescEvento() const
{
    // Depends on tpEvento alone; detEvento.descEvento, the text found in a document, is not
    // consulted.
    return DescricaoEventoNFe(tpEvento);
}

} // namespace pellurix::dfe::nfe
