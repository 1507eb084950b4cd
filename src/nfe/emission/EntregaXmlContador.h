#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The XML files of a period's NF-e, NFC-e and NFS-e sent to the accountant, and the DANFEs of the
// period's NF-e printed in one run, without a window: the files of each kind are chosen by the emission
// date inside each file (the last-write date only narrows the candidates), archived per kind, packed into
// one zip, copied to "Enviados" and mailed from a sender account. Boxes go through the message seam.
namespace pellurix::nfe {

enum class TipoXmlEntrega { NFe, NFCe, NFSe };

// The folders of the logged branch's documents and the copies kept.
struct PastasEntrega {
    QString nfe;
    QString nfce;
    QString nfse;
    QString enviados;
};
PastasEntrega Pastas_Entrega(int filial);

struct PeriodoEntrega {
    QDate inicio;
    QDate fim;
    QDate hoje;
    QString cnpj; // digits only
};

// "<CNPJ><partes>_Dia_dd_Mes_mm_Ano_yyyy_Ate_Dia_dd_Mes_mm_Ano_yyyy" (".zip" added by the callers);
// `partes` as "_NFe" or "_NFe_NFCe".
QString Nome_Periodo(const PeriodoEntrega& periodo, const QString& partes);

// The files of a folder matching the masks whose last write lies from a month before the period to a week
// after today, in name order: the candidates of both the delivery and the batch printing.
QStringList Lista_Candidatos(const QString& pasta, const QStringList& mascaras, const PeriodoEntrega& periodo);

struct ArquivoDoTipo {
    QString caminho; // the per-kind archive, empty when nothing was archived
    int quantidade = 0;
};
// Compacta_XMLs_NFe / _NFCe / _NFSe: the period's documents (NF-e and NFC-e with a protocol, with their
// cancellation events; NFS-e with a confirmed cancellation). Errors of the archive raise Erro.
ArquivoDoTipo Compacta_XMLs(TipoXmlEntrega tipo, const PastasEntrega& pastas, const PeriodoEntrega& periodo);

// Choice of "Enviar xmls": 0 every kind, 1 NF-e, 2 NFC-e, 3 NFS-e.
struct PedidoEntrega {
    int escolha = 0;
    QString destinatarios; // blanks removed by the caller
    QString conta; // the sender account's number
    QString empresa; // EMPRESA-NOME
};
// Envia_Pacote_Contador: the quantities box, the package and its copies in "Enviados", the mail, the
// boxes, and the archives this run made removed whatever happens. The archives are those of
// Compacta_XMLs (absent kinds with an empty path).
void Envia_Pacote_Contador(const PedidoEntrega& pedido, const std::vector<ArquivoDoTipo>& arquivos,
    const PastasEntrega& pastas, const PeriodoEntrega& periodo);

// The delivery of OK in mode 1: the archives of the chosen kinds, then the package. False when a single
// kind had nothing to send (the form stays open).
bool Entrega_XMLs_Contador(const PedidoEntrega& pedido, const PastasEntrega& pastas, const PeriodoEntrega& periodo);

// Imprime_DANFEs_Periodo: the NF-e archive of the period (every candidate) and the DANFE of each
// authorised NF-e of the environment emitted in the period, printed by `imprimir(xml)`. The keys printed.
QStringList Imprime_DANFEs_Periodo(const PastasEntrega& pastas, const PeriodoEntrega& periodo,
    const QString& ambienteEsperado, const std::function<void(const QString& xml)>& imprimir);

} // namespace pellurix::nfe
