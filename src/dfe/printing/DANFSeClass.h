#pragma once

#include "dfe/nfse/componente/DANFSeNFSe.h"
#include "dfe/nfse/modelo/Servico.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The DANFS-e, the printed image of an NFS-e: its settings, the issuer block filled from the note or the
// component, the PDF file naming, and the operations the NFS-e component calls. The layout that draws it
// is the window part (TDfxNFSeXDANFSeRL).
namespace pellurix::dfe::printing {

using nfse::TNFSe;

struct TPrestadorConfig {
    QString RazaoSocial, NomeFantasia, InscricaoMunicipal, InscricaoEstadual, CNPJ, Endereco, Complemento, Municipio,
        UF, Fone, EMail, Logo, Numero, CEP, Bairro, CodigoMunicipio;
};

// Taker data printed when the note lacks them.
struct TTomadorConfig {
    QString InscricaoEstadual, InscricaoMunicipal, Fone, Endereco, Complemento, Email;
};

enum class TTipoDANFSE { tpPadrao, tpISSDSF, tpFiorilli };

class TDfxNFSeXDANFSeClass : public nfse::TDfxNFSeXDANFSeBase {
public:
    // Report settings.
    QString Impressora;
    int NumCopias = 1;
    bool MostraPreview = true;
    bool MostraSetup = false;
    QString Logo; // the municipality's logo
    QString Sistema; // "Desenvolvido por %s"; empty by default
    QString Usuario;
    QString Site; // the municipality's web address, empty by default
    double MargemSuperior = 8, MargemInferior = 8, MargemEsquerda = 6, MargemDireita = 6;
    QString PathPDF; // empty: the "pdf" folder beside the program
    QString NomeDocumento; // replaces the note's PDF name; a name without folder goes to PathPDF

    TPrestadorConfig Prestador;
    TTomadorConfig Tomador;
    QString OutrasInformacaoesImp; // ";" starts a new line
    // The municipal header, one line each (up to three print).
    QStringList Prefeitura;
    QString Atividade;
    bool Cancelada = false;
    bool ImprimeCanhoto = false;
    TTipoDANFSE TipoDANFSE = TTipoDANFSE::tpPadrao;
    int TamanhoFonte = 6;
    bool FormatarNumeroDocumentoNFSe = true;

    QString ArquivoPDF() const override { return m_arquivoPDF; }

    // The base raises with the operation's name; the layout class implements them.
    virtual void VisualizarDANFSe(const TNFSe* nfse = nullptr);
    void ImprimirDANFSe(const TNFSe* nfse = nullptr) override;
    void ImprimirDANFSePDF(const TNFSe* nfse = nullptr) override;
    void ImprimirDANFSePDF(QIODevice* stream, const TNFSe* nfse = nullptr) override;

    // Each issuer field from the first note, else from the component's issuer settings.
    void PreencherPrestador();
    // The folder through the component's folder rules for the first note (unchanged without notes).
    QString MontarPathPDF(const QString& pasta) const;
    // The PDF file of the note: NomeDocumento, else the note's identifier + "-nfse.pdf", in the PDF folder.
    QString NomeArquivoPDF(const TNFSe& nfse) const;
    // The note given, or every note of the component.
    QList<const TNFSe*> NotasDoPedido(const TNFSe* nfse) const;

protected:
    // Provider from the component and the issuer block, before every output. Raises without a component.
    void PrepararSaida();
    QString m_arquivoPDF;
};

// Texts of the DANFS-e that do not depend on drawing.
// The PDF's title ("NFSe - " + number) and keywords (number, date, taker, CPF/CNPJ, value).
QString TituloPDFNFSe(const TNFSe& nfse);
QString PalavrasChavePDFNFSe(const TNFSe& nfse);
// Up to three header lines; a line may come as "a;b" too, split into lines.
QStringList LinhasPrefeitura(const QStringList& prefeitura);
// The stub's number: eleven digits, 0 when the number is not numeric.
QString NumeroCanhoto(const QString& numero);
// "Emissão:dd/mm/yy-Tomador:<name>-Total:<net value>".
QString ResumoCanhoto(const TNFSe& nfse);
// The taker's address line as the layout prints it.
QString EnderecoTomador(const TNFSe& nfse, const TTomadorConfig& tomador);
// The taker's identification: label ("CPF/CNPJ:" or "NIF:") and value.
std::pair<QString, QString> IdentificacaoTomador(const TNFSe& nfse);
// The stamp: "NFS-e CANCELADA", the homologation text, or empty.
QString CarimboDANFSe(const TNFSe& nfse, bool cancelada, bool producao);
// The ISS base printed: the note's, or, when the answer carried none for a service with a value, the value of the
// services less the deductions and the unconditional discount.
Decimal BaseCalculoDANFSe(const nfse::TValores& valores);

} // namespace pellurix::dfe::printing
