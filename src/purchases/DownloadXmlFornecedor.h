#pragma once

#include <QString>

// The supplier's NF-e asked for by its access key, in a branch's name, before it is imported into a purchase:
// the key's check, the download with its messages, the recipient's manifestation offered for a summary, and
// what the caller reads afterwards.
namespace pellurix::compras {

// 44 digits whose 44th is the NF-e check digit of the first 43 (modulo 11, weights 2 to 9 from the right);
// a key whose weighted sum is 0 (all zeros) is refused.
bool Chave_Acesso_Compra_Valida(const QString& chave);

// What the download window hands to the purchase screen when it closes.
struct ResultadoDistribuicaoDFe {
    bool xmlSelecionado = false; // XMLSelecionado: closed with a file to import
    QString arquivoXml; // ArquivoXML: full path of the chosen or downloaded file
    int filial = 0; // Filial: the branch in whose name it was downloaded
    int posicaoFilial = -1; // the entry of the branch list
    QString chave; // the key typed (digits)
};

// The purchase screen opens the window by its name ("TFDistribuicaoDFe", through the menu's registry): it sets
// the branch first and reads the result after the window closed.
inline const QString kTelaDistribuicaoDFe = QStringLiteral("TFDistribuicaoDFe");
void Define_Filial_DistribuicaoDFe(int filial);
int Filial_Pedida_DistribuicaoDFe();
void Define_Resultado_DistribuicaoDFe(const ResultadoDistribuicaoDFe& resultado);
ResultadoDistribuicaoDFe Resultado_DistribuicaoDFe();

// The last answer of a download: the document, the service's status and reason, "NF-E INEXISTENTE" or
// "Soap Action".
QString RetornoDownload();

// "Download XML" for a key already checked: downloads in the branch's name (CNPJ and state of its CONFIG rows),
// tells every outcome, offers the manifestation when only a summary came, and answers the file to import
// (empty when the screen stays open). No file of a refused document or of a summary the user chose to manifest
// stays in XmlFornecedor.
QString Baixa_XML(int filial, const QString& chave);

// The whole of "Download XML": the key's length and check (each refusal told), then Baixa_XML.
QString Download_XML(int filial, const QString& chave);

} // namespace pellurix::compras
