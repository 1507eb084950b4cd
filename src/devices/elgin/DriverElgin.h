#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <QByteArray>
#include <memory>
#include <optional>

// The driver of printer type 10 (Elgin), through the maker's library (Elgin.DLL). A code other than 1 is
// told with the library's own text of the error. The library finds its port in "Elgin.ini" in the
// operator's folder, which the driver keeps equal to the port configured for the operator.
namespace pellurix {

class BibliotecaFabricante;

class DriverElgin : public DriverImpressoraFiscal {
public:
    // The library of type 10 named in the workstation's settings.
    DriverElgin();
    explicit DriverElgin(std::unique_ptr<BibliotecaFabricante> biblioteca);
    ~DriverElgin() override;

    // The library's settings file in the operator's folder, and its copy in the Windows system folder.
    static QString CaminhoIni();
    static QString CaminhoIniSistema();
    // True for code 1; any other code is told with the library's text of the error.
    bool VerificaRetorno(int codigo);

    bool abrirPorta() override;
    bool fecharPorta() override;
    bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) override;
    bool vendeItem(PainelStatus* painel, const ItemCupom& item) override;
    bool iniciaFechamentoCupom(PainelStatus* painel, bool desconto, const Decimal& valor) override;
    bool efetuaFormaPagamento(PainelStatus* painel, const QString& indiceEcf, const QString& nome,
        const QString& textoExtra, const Decimal& valor) override;
    bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) override;
    bool cancelaCupom(PainelStatus* painel) override;
    bool cupomAberto() override;
    bool avaliaRetorno() override;
    bool analisaEstado(const QString& /*comando*/, int /*codigo*/) override { return true; }

    // −1 when the printer refused the reading.
    int numeroCupom() override;
    bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor) override;
    bool textoComprovanteVinculado(const QString& texto) override;
    bool fechaComprovanteVinculado() override;
    bool comprovanteVinculadoAberto() override { return m_vinculadoAberto || m_relatorioAberto; }
    bool abreRelatorioGerencial() override;
    bool textoRelatorioGerencial(const QString& texto) override;
    bool fechaRelatorioGerencial() override;

    QString numeroSerie() override;
    QString contadorReinicioOperacao() override;
    Decimal vendaBrutaDia() override;
    Decimal grandeTotal() override;
    QString contadorReducaoZ() override;
    QStringList aliquotas() override { return {}; }

    bool leituraX(PainelStatus* painel) override;
    bool reducaoZ(PainelStatus* painel) override;
    bool leituraMemoriaFiscal(
        PainelStatus* painel, const QString& inicial, const QString& final, bool completa) override;
    bool sangria(PainelStatus* painel, const QString& valor) override;
    bool suprimento(PainelStatus* painel, const QString& valor) override;
    bool valeTroco(PainelStatus* painel, const QString& valor) override;
    bool acionaGaveta(PainelStatus* painel) override;
    bool suportaTruncamento() const override { return false; }
    bool programaTruncamento(int /*escolha*/) override { return false; }
    bool programaHorarioVerao(const QString& escolha) override;
    bool programaFormaPagamento(const QString& descricao, bool vinculadaTef) override;
    bool programaAliquota(const Decimal& /*aliquota*/) override { return false; }
    QString erro() const override { return {}; }

private:
    bool verdito(std::optional<int> codigo) { return codigo && VerificaRetorno(*codigo); }
    // A reading into a buffer of `tamanho` copies of `preenchimento`: its text when the code is good.
    std::optional<QString> ler(const char* funcao, int tamanho, char preenchimento = ' ');

    std::unique_ptr<BibliotecaFabricante> m_biblioteca;
    bool m_vinculadoAberto = false;
    bool m_relatorioAberto = false;
};

} // namespace pellurix
