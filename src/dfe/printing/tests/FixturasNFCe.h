#pragma once

#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/ComponenteDANFE.h"

#include <memory>
#include <vector>

// NFC-e documents for the DANFC-e tests and a component that holds them.
namespace pellurix::dfe::printing::teste {

enum class TipoFixtura { Normal, Contingencia, Homologacao, Estrangeiro, CinquentaItens, SemConsumidor };

// An authorised NFC-e of three items (whole and fractional quantities, a discount), paid in cash and by
// card, with its QR code; the kind changes what its name says.
std::unique_ptr<nfe::TNFe> NovaNFCe(TipoFixtura tipo = TipoFixtura::Normal, int numero = 123);
// The QR-code text the fixture carries for that number.
QString QRCodeFixtura(int numero);

class ComponenteTeste : public ComponenteDANFE {
public:
    std::vector<std::unique_ptr<nfe::TNFe>> notas;
    QStringList eventos; // access keys the events refer to
    TDfxDFeDANFeReport* ligado = nullptr;
    bool literal = false;

    int quantidadeNotas() const override { return int(notas.size()); }
    const nfe::TNFe& nota(int i) const override { return *notas.at(std::size_t(i)); }
    QString nomeModelo() const override { return QStringLiteral("NFCe"); }
    int quantidadeEventos() const override { return int(eventos.size()); }
    QString idEvento(int i) const override { return QStringLiteral("ID110111") + eventos.at(i) + QStringLiteral("01"); }
    QString chaveEvento(int i) const override { return eventos.at(i); }
    bool adicionarLiteral() const override { return literal; }
    QString pastaSeparada(
        const QString& pasta, const QString& lit, const QString& cnpj, const QString&, const QDateTime&) const override
    {
        return pasta + (lit.isEmpty() ? QString() : lit + u'/') + cnpj;
    }
    QString urlQRCode(int cUF, TdfxTipoAmbiente ambiente, const QString& chave, const QString& destinatario,
        const QDateTime&, const Decimal&, const Decimal&, const QString&, double) const override
    {
        return QStringLiteral("https://qr.exemplo/?p=%1|2|%2|%3|%4")
            .arg(chave)
            .arg(ambiente == TdfxTipoAmbiente::taProducao ? 1 : 2)
            .arg(cUF)
            .arg(destinatario);
    }
    QString urlConsultaNFCe(int, TdfxTipoAmbiente, double) const override
    {
        return QStringLiteral("www.nfce.fazenda.sp.gov.br/consulta");
    }
    void ligarDANFE(TDfxDFeDANFeReport* danfe) override;
    TDfxDFeDANFeReport* danfe() const override { return ligado; }
};

} // namespace pellurix::dfe::printing::teste
