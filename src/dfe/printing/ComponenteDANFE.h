#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "shared/core/Decimal.h"

#include <QDateTime>
#include <QString>

namespace pellurix::dfe::nfe {
class TNFe;
}

// What the DANFE and DANFC-e reports need of the NF-e component they are linked to: the loaded notes,
// its event batch, its model, its PDF folder rules and the two NFC-e addresses it builds.
namespace pellurix::dfe::printing {

class TDfxDFeDANFeReport;

class ComponenteDANFE {
public:
    virtual ~ComponenteDANFE() = default;

    virtual int quantidadeNotas() const = 0;
    virtual const nfe::TNFe& nota(int indice) const = 0;
    // "NFe" or "NFCe", the configured model.
    virtual QString nomeModelo() const = 0;

    // The event batch: each event's Id and the access key it refers to.
    virtual int quantidadeEventos() const { return 0; }
    virtual QString idEvento(int) const { return {}; }
    virtual QString chaveEvento(int) const { return {}; }
    // The voiding request's Id.
    virtual QString idInutilizacao() const { return {}; }

    // The folder rules of the component's file settings.
    virtual bool emissaoPathNFe() const { return false; }
    virtual bool adicionarLiteral() const { return false; }
    virtual QString pastaSeparada(const QString& pasta, const QString& literal, const QString& cnpj, const QString& ie,
        const QDateTime& data) const
    {
        return pasta;
    }

    // The NFC-e QR-code text and the consultation address of the state.
    virtual QString urlQRCode(int cUF, TdfxTipoAmbiente ambiente, const QString& chave, const QString& destinatario,
        const QDateTime& emissao, const Decimal& vNF, const Decimal& vICMS, const QString& digestValue,
        double versao) const = 0;
    virtual QString urlConsultaNFCe(int cUF, TdfxTipoAmbiente ambiente, double versao) const = 0;

    // The report linked to the component (the other side of the link).
    virtual void ligarDANFE(TDfxDFeDANFeReport* danfe) = 0;
    virtual TDfxDFeDANFeReport* danfe() const = 0;
};

} // namespace pellurix::dfe::printing
