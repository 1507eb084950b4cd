#pragma once

#include <QLatin1StringView>
#include <QString>

// Where the signed NF-e, NFC-e and NFS-e XML files of each branch are kept, how a stored document's file
// is found when it is not where expected, and what a stored NF-e says (protocol, reason, status). Also
// the small state questions about the electronic invoices of an order.
//
// Folders of a branch: <sPastaNFeLog20>\XmlDestinatario_FilialNN\ (NN the branch in two digits), the same
// under sPastaNFCeLog20 and sPastaNFSeLog20; files <access key>-nfe.xml, -nfce.xml (offline contingency
// before authorisation: -nfce-contingencia.xml), -nfse.xml.
namespace pellurix {

// The cancellation event of a document is kept beside it as <access key> + this suffix.
inline constexpr QLatin1StringView kSufixoEventoCancelamento("-caneve.xml");

// The folder of a branch under one of the Log20 folders, with its trailing backslash.
QString Pasta_XML_Filial(const QString& pastaLog20, int filial);

// The path itself when the file exists, else the first branch folder (01 .. 99) holding key + "-nfe.xml";
// empty when none.
void Localiza_XML_NFe(const QString& caminho, const QString& chaveAcesso, QString& encontrado);
// The folder itself when folder + "\" + key + suffix exists, else the first branch folder holding it (with
// its trailing backslash); empty when none. The flag chooses the NFS-e files.
void Localiza_Pasta_XML_NFe_NFSe(const QString& pasta, const QString& chaveAcesso, bool nfse, QString& encontrada);
void Localiza_Pasta_XML_NFCe(const QString& pasta, const QString& chaveAcesso, QString& encontrada);

// The NF-e file of a sales document (its VEN_NF access key), sought first in the document's branch.
void Caminho_XML_NFe_Venda(const QString& chaveVenda, QString& caminho);

// The NFC-e's XML: pastaNFe\<key>-nfce.xml, else pastaNFe\NFe<key>-nfce.xml; without the authorised flag
// the contingency file. Raises Erro "Nao foi possivel encontrar o arquivo XML %s .Verifique se NFe esta
// autorizada." naming the first candidate when neither exists. A key that is not 44 characters of a key
// (digits; capital letters only in the issuer's CNPJ) is refused before any path is made from it.
QString Carrega_XML_NFCe(const QString& chaveAcesso, const QString& pastaNFe, bool autorizada);

// Values of a stored NF-e. An empty path is first located from the sales key and handed back; nothing is
// done when both are empty. The value is read inside infProt, else inside retEnviNFe; any error leaves it
// empty.
void Protocolo_XML_NFe(QString& caminho, const QString& chaveVenda, QString& valor);
void Motivo_XML_NFe(QString& caminho, const QString& chaveVenda, QString& valor);
void Status_XML_NFe(QString& caminho, const QString& chaveVenda, QString& valor);

// NOTA_FISCAL_ELETRONICA_HABILITADA of the logged branch is "S".
bool NFe_Habilitada();

// Offline-contingency NFC-e made from the order (VEN_BASIC.ORIGEM_DOC = number, TP_EMISS 9): any, the
// authorised ones, and the key of the first one not yet authorised ("0" when none). False / "0" on a
// database error.
bool Existe_NFCe_Contingencia(const QString& numeroPedido);
bool Existe_NFCe_Contingencia_Autorizada(const QString& numeroPedido);
void Chave_NFCe_Contingencia_Pendente(const QString& numeroPedido, QString& chaveVenda);

} // namespace pellurix
