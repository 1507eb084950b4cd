#pragma once

#include "devices/DriverImpressoraFiscal.h"

#include <QList>
#include <memory>
#include <optional>

// The driver of printer type 15 (DllG2, the URANO printers), through the maker's library (DllG2). The
// library speaks named commands with named, typed parameters and named registers; one connection is
// started and kept until the port is closed. Unless "ZPMConfig.ini" switches the checks off, every
// command is followed by the status check: the library's error code and the printer's indicator flags
// in words, shown in the "Status Impressora Fiscal" box.
namespace pellurix {

class BibliotecaFabricante;

class DriverDllG2 : public DriverImpressoraFiscal {
public:
    // The library of type 15 named in the workstation's settings.
    DriverDllG2();
    explicit DriverDllG2(std::unique_ptr<BibliotecaFabricante> biblioteca);
    ~DriverDllG2() override;

    // ---- the driver's own routines ----
    static QString DescricaoErro(int codigo);
    // The library's settings file, in the operator's folder, and its log file beside it.
    static QString CaminhoConfig();
    static QString CaminhoLog();
    // A value of the settings file; a missing or empty one is written back with the default.
    static QString Le_Config_ZPM(const QString& secao, const QString& chave, const QString& padrao);
    // 1 PERTOPAY, 2 ZPM LOGGER, 3 URANO, 4 DATAREGIS, 5 ELGIN, 6 OLIVETTI, 0 any other.
    static int IdentificaModelo(const QString& modelo);
    // The indicator flags in words, each after a "|"; with `controlePapel` off the three highest flags are
    // ignored. 0 (nothing read) is the communication error.
    static QString TextoIndicadores(int indicadores, bool controlePapel);
    // The aliquot parameter of an item: ("PercentualAliquota" or "CodAliquota", its value, its type) and
    // whether it is ICMS.
    struct Aliquota {
        QString parametro;
        QString valor;
        int tipo;
        bool icms;
    };
    static Aliquota AliquotaDoItem(const QString& codigo);

    // A register of the printer and how it is read.
    struct Registro;

    bool IniciaDriver();
    void EncerraDriver();
    // True when the printer reports neither an error nor a bad flag; otherwise the message is kept
    // (status()) and shown when asked.
    bool VerificaStatus(bool mostrar);
    const QString& status() const { return m_status; }
    // Limits are dates ("dd/mm/yyyy") or, when the first holds only digits, reduction numbers; "S" asks
    // for the simplified reading.
    bool LeituraMemoriaFiscal(const QString& inicial, const QString& final, const QString& tipo);
    bool AbreRelatorioGerencial(const QString& codigo);

    // ---- the contract ----
    bool abrirPorta() override { return IniciaDriver(); }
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
    bool analisaEstado(const QString& /*comando*/, int /*codigo*/) override { return VerificaStatus(true); }

    int numeroCupom() override;
    bool abreComprovanteVinculado(
        const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& valor) override;
    bool textoComprovanteVinculado(const QString& texto) override;
    bool fechaComprovanteVinculado() override { return encerraSeEmEmissao(); }
    bool comprovanteVinculadoAberto() override;
    bool abreRelatorioGerencial() override { return AbreRelatorioGerencial(QString()); }
    bool textoRelatorioGerencial(const QString& texto) override { return textoComprovanteVinculado(texto); }
    bool fechaRelatorioGerencial() override { return encerraSeEmEmissao(); }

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
    bool programaAliquota(const Decimal& aliquota) override;
    QString erro() const override { return {}; }

private:
    struct Parametro {
        QString nome;
        QString valor;
        int tipo;
    };
    // Clears the list, adds the parameters in order and runs the command; its answer, nothing when the
    // library lacks a function (told).
    std::optional<int> enviar(const QString& comando, const QList<Parametro>& parametros = {});
    // The status check when the checks are on; true otherwise.
    bool checar();
    // A command that starts the connection when needed and is checked; with `avancaECorta` the paper is
    // fed and cut after a good check.
    bool executar(const QString& comando, const QList<Parametro>& parametros, bool iniciar, bool avancaECorta = false);
    bool iniciado();
    void avancaECorta();
    // The register's text; `ok` is the status check's verdict (when the checks are on).
    QString lerRegistro(const Registro& registro, bool* ok = nullptr, bool checarDepois = true);
    int indicadores();
    bool controlePapel();
    bool documentoEmEmissao();
    bool encerraSeEmEmissao();
    bool naoFiscal(const QString& nome, bool entrada, const QString& valor, const QString& formaPagamento);

    std::unique_ptr<BibliotecaFabricante> m_biblioteca;
    bool m_iniciado = false;
    int m_handle = -1;
    bool m_checar = true;
    int m_tempoResposta = 15;
    int m_modelo = 0;
    QString m_status;
};

} // namespace pellurix
