#pragma once

#include "dfe/core/tabelas/Enumerados.h"
#include "dfe/nfe/componente/DANFeReport.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <utility>

class QIODevice;

namespace pellurix::dfe::nfe {
class TNFe;
class TDfxNFe;
} // namespace pellurix::dfe::nfe

// The DANFE report base: the print settings every DANFE and DANFC-e layout shares, the operations by which
// the NF-e component prints, the PDF naming, and the texts made from the document model.
namespace pellurix::dfe::printing {

using nfe::TNFe;

enum class TImprimeTributos { trbNenhum, trbNormal, trbSeparadamente };
enum class TExibeInforAdicProduto { infNenhum, infDescricao, infSeparadamente };
enum class TDetFormato { tdetInteger, tdetMascara };

// Decimals of quantities, unit values and rates: by count or by mask. The setters keep each count in its
// range.
class TCasasDecimais {
public:
    TDetFormato Formato = TDetFormato::tdetInteger;
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");
    QString MaskAliquota = QStringLiteral(",0.00");

    int qCom() const { return m_qCom; }
    int vUnCom() const { return m_vUnCom; }
    int Aliquota() const { return m_aliquota; }
    void setqCom(int casas) { m_qCom = std::clamp(casas, 0, 4); }
    void setvUnCom(int casas) { m_vUnCom = std::clamp(casas, 0, 10); }
    void setAliquota(int casas) { m_aliquota = std::clamp(casas, 0, 4); }

private:
    int m_qCom = 2;
    int m_vUnCom = 2;
    int m_aliquota = 2;
};

struct TExpandeLogoMarcaConfig {
    int Altura = 0, Esquerda = 0, Topo = 0, Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

// An item's value parts for ValorLiquidoItem.
enum ParteValorItem { pvDesconto = 1, pvOutro = 2, pvFrete = 4 };

// The NF-e library prints through the interface this class implements; DfxNFe (the link) and TipoDANFE
// (the print format code, 1 portrait) come with it.
class TDfxDFeDANFeReport : public nfe::TDfxDFeDANFeReport {
public:
    TDfxDFeDANFeReport() = default;
    virtual ~TDfxDFeDANFeReport();
    TDfxDFeDANFeReport(const TDfxDFeDANFeReport&) = delete;
    TDfxDFeDANFeReport& operator=(const TDfxDFeDANFeReport&) = delete;

    // The class name the not-implemented errors give.
    virtual QString NomeClasse() const { return QStringLiteral("TDfxDFeDANFeReport"); }

    // Settings of every fiscal-document report.
    QString Impressora;
    int NumCopias = 1;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    bool UsaSeparadorPathPDF = false;
    QString Logo;
    QString Sistema;
    // Printed at the foot when Sistema is empty; empty unless the installation sets a credit line.
    QString LinhaCreditos;
    QString Usuario, Site, Email;
    double MargemSuperior = 8, MargemInferior = 8, MargemEsquerda = 6, MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
    TCasasDecimais CasasDecimais;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;

    // Settings of the DANFE family.
    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = false;
    TImprimeTributos ImprimeTributos = TImprimeTributos::trbNormal;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ExibeTotalTributosItem = false;
    TExibeInforAdicProduto ExibeInforAdicProduto = TExibeInforAdicProduto::infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;
    bool ImprimeXPedNItemPed = false;

    // Public values.
    QString Protocolo;
    bool Cancelada = false; // only while ImprimirDANFECancelado runs
    Decimal vTribFed, vTribEst, vTribMun;
    QString FonteTributos, FonteTributosCompl;

    // PDF folder and name. Writing PathPDF with a file name with extension moves that name to NomeDocumento;
    // writing NomeDocumento with a folder moves the folder to PathPDF and adds ".pdf" to a bare name.
    QString PathPDF() const { return m_pathPDF; }
    void setPathPDF(const QString& caminho);
    QString NomeDocumento() const { return m_nomeDocumento; }
    void setNomeDocumento(const QString& nome);
    // The file(s) written by the last PDF operation, joined by CR LF.
    QString ArquivoPDF() const override { return m_arquivoPDF; }

    // Links the NF-e component, on both sides; the previous one loses its DANFE.
    void setDfxNFe(nfe::TDfxNFe* componente);

    // What the component calls; nfe null means every loaded note (or the first, where a layout says so).
    void ImprimirDANFE(const TNFe* nfe = nullptr) override;
    virtual void ImprimirDANFECancelado(const TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe* nfe = nullptr);
    void ImprimirDANFEPDF(const TNFe* nfe = nullptr) override;
    virtual void ImprimirDANFEPDF(QIODevice* stream, const TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(QIODevice* stream, const TNFe* nfe = nullptr);
    virtual void ImprimirEVENTO(const TNFe* nfe = nullptr);
    void ImprimirEVENTOPDF(const TNFe* nfe = nullptr) override;
    virtual void ImprimirEVENTOPDF(QIODevice* stream, const TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* nfe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(QIODevice* stream, const TNFe* nfe = nullptr);

    // Number formats of every layout.
    QString FormatarQuantidade(const Decimal& valor, bool sempreDecimais = true) const;
    QString FormatarValorUnitario(const Decimal& valor) const;
    QString FormatarAliquota(const Decimal& valor) const;

    // Texts made from the model.
    QString SeparadorDetalhamentos() const;
    virtual QString TextoCodigoProduto(const QString& cEAN, const QString& cProd) const;
    virtual QString TextoNomeEmitente(const QString& xNome, const QString& xFant) const;
    virtual QString TextoUnidades(const QString& uCom, const QString& uTrib) const;
    virtual QString TextoQuantidades(const Decimal& qCom, const Decimal& qTrib) const;
    virtual QString TextoValoresUnitarios(const Decimal& vUnCom, const Decimal& vUnTrib) const;
    virtual QString TextoInfAdFisco(const TNFe& nfe) const;
    virtual QString TextoDocumentoDestinatario(const QString& numero) const;
    virtual QString TextoInfAdProd(const TNFe& nfe, int item) const;
    virtual QString TextoPedidoItem(const TNFe& nfe, int item) const;
    virtual QString TextoInfCpl(const TNFe& nfe) const;
    virtual QString TextoObsCont(const TNFe& nfe) const;
    virtual QString TextoObsFisco(const TNFe& nfe) const;
    virtual QString TextoProcRef(const TNFe& nfe) const;
    virtual QString TextoValorTotalItem(const Decimal& vDesc, const Decimal& vProd) const;
    virtual QString TextoCSTCSOSN(bool regimeNormal, const QString& csosn, const QString& cst) const;
    virtual QString TextoTributosItem(const Decimal& vTotTrib) const;
    QString TextoDescricaoProduto(const TNFe& nfe, int item) const;
    Decimal ValorLiquidoItem(const TNFe& nfe, int item, int partes) const;
    Decimal DescontoTotal(const TNFe& nfe) const;
    Decimal DescontoItem(const TNFe& nfe, int item) const;
    // Sistema when set, else the credit line: never a maker's name.
    QString TextoSistema() const;

    // PDF naming: the folder (PathPDF or "pdf" beside the program, through the component's folder rules
    // when asked) and the file for a document id and suffix ("-nfe.pdf"). Only the id's digits make the
    // name, so a name never leaves the folder.
    virtual QString DefinirPathPDF(const QString& pasta) const;
    QString PastaPDF() const;
    QString NomeArquivoPDF(const QString& idDocumento, const QString& sufixo) const;

    // The notes an operation prints: the one given, or every loaded one.
    QList<const TNFe*> NotasDoPedido(const TNFe* nfe) const;
    // The given note, or the first loaded one; raises "Componente DfxNFe não atribuído" without either.
    const TNFe& NotaOuPrimeira(const TNFe* nfe) const;
    // Without a note given, a linked component is needed: "Componente DfxNFe não atribuído" otherwise.
    void ExigirComponente(const TNFe* nfe) const;
    // Events of the component's batch paired with the note they print with (nullptr: none).
    QList<std::pair<int, const TNFe*>> EventosComNotas(const TNFe* nfe) const;

protected:
    [[noreturn]] void NaoImplementado(const QString& operacao) const;
    [[noreturn]] static void SemStream();
    void LimparArquivoPDF() { m_arquivoPDF.clear(); }
    void AcrescentarArquivoPDF(const QString& arquivo);
    int QuantidadeNotas() const;
    const TNFe& Nota(int indice) const;

private:
    QString m_pathPDF;
    QString m_nomeDocumento;
    QString m_arquivoPDF;
};

// Trimmed and with every ";" turned into the separator.
QString TrocarPontoEVirgula(const QString& texto, const QString& separador);

} // namespace pellurix::dfe::printing
