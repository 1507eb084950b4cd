/*
 * Sends the notes held by the component as one lot and returns the service's answer as text. Both
 * public functions go through enviar, which differs between them only in the synchronous flag. It
 * checks the connection, picks the sending call by whether the notes are already signed, and then
 * sorts a failure into transport error, service answer or neither.
 */
#include "nfe/emission/LotesNFe.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "shared/core/Erros.h"
#include "shared/sistema/RotinasSistema.h"

namespace pellurix::nfe {
namespace {

// A case-sensitive search anywhere in the text; a message without one of these marks goes down
// enviar's answer path.
bool falhaDeTransporte(const QString& mensagem)
{
    for (const char* marca : { "12007 - ", "12002 - ", "12029 - ", "Erro HTTP:", "ERRO NAO CATALOGADO" })
        if (mensagem.contains(QString::fromLatin1(marca)))
            return true;
    return false;
}

QString enviar(dfe::nfe::TDfxNFe& componente, bool sincrono)
{
    if (!Internet_Conectada(false))
        throw Erro(QStringLiteral("Não Conectado"));
    dfe::nfe::TWebServices& ws = componente.WebServices();
    const auto resposta = [&] {
        // A synchronous send ignores any receipt text and reads only Enviar.RetWS.
        const QByteArray recibo = ws.Retorno.RetWS;
        return QString::fromUtf8(!sincrono && !recibo.isEmpty() ? recibo : ws.Enviar.RetWS);
    };
    try {
        // The steps before signed and validated the note; the component would do both again.
        bool assinadas = componente.NotasFiscais().Count() > 0;
        // One unsigned note, or an empty list, sends the whole lot through componente.Enviar.
        for (int i = 0; i < componente.NotasFiscais().Count(); ++i)
            assinadas = assinadas && !componente.NotasFiscais()[i].XMLAssinado().isEmpty();
        if (assinadas)
            ws.Envia(QStringLiteral("1"), sincrono, false);
        else
            componente.Enviar(1, false, sincrono);
        return resposta();
    } catch (const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        if (falhaDeTransporte(mensagem))
            throw Erro(QStringLiteral("SOAPACTION ") + mensagem);
        const QString ultima = resposta();
        if (ultima.isEmpty())
            throw;
        return ultima;
    }
}

} // namespace

QString Envia_Lote_Sincrono(dfe::nfe::TDfxNFe& componente)
{
    return enviar(componente, true);
}

QString Envia_Lote_Assincrono(dfe::nfe::TDfxNFe& componente)
{
    return enviar(componente, false);
}

} // namespace pellurix::nfe
