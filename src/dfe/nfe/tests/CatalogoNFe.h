#pragma once

#include "dfe/nfe/escrita/NFeW.h"
#include "dfe/nfe/modelo/NFe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Documents of the kinds the system issues, filled as the emission flows fill them, for the writer's tests.
namespace pellurix::dfe::nfe::teste {

Decimal dec(const char* texto);

// An NF-e (55) of the normal regime or an NFC-e (65) in homologation, São Paulo, without items.
std::unique_ptr<TNFe> documentoBase(int modelo);
// A taxed sale item (CFOP 5102, ICMS CST 00 or CSOSN 102 by the issuer's regime, PIS and COFINS 01),
// numbered after the items already there.
TDetCollectionItem& novoItem(TNFe& nfe, const QString& descricao = QStringLiteral("PRODUTO DE TESTE"));
// The totals of group ICMSTot added up from the items as the authority adds them, and one cash payment of the
// note's total when it has none (the writer adds nothing up).
void fecharTotais(TNFe& nfe);

struct DocumentoCatalogo {
    const char* nome;
    std::function<std::unique_ptr<TNFe>()> montar;
    bool exigePL010 = false; // uses a group the earlier series does not know
};
// The catalogue: anonymous NFC-e, NFC-e with CPF, NF-e CRT 1 with every CSOSN, CRT 3 with every CST, import
// with DI, fuel, medicine, export, service item, card with change, technical responsible, presumed credit,
// return with referenced documents, vehicle and weapon, every closing group.
const std::vector<DocumentoCatalogo>& catalogo();

// The note dated now by the clock of its issuer's state (and leaving then, when it has an exit): what a
// catalogue note sent to the tax authority's double must be, which refuses a note issued long before it arrives.
void emitidaAgora(TNFe& nfe);

// A signer with the test certificate.
QString assinar(const QString& xml);

struct Escrita {
    bool ok = false;
    QString xml;
    QStringList alertas;
    // The first element of that name with its content ("<ICMS60>...</ICMS60>"); empty when absent.
    QString grupo(const QString& tag) const;
    // How many alerts hold the text.
    int alertasCom(const QString& texto) const;
};
// The document written by a writer set up as the notes list does (rule 938 forced), after `ajustar`.
Escrita escrever(TNFe& nfe, const std::function<void(TNFeW&)>& ajustar = {});
// The writer set up as the notes list does, with the technical responsible's CSRT 1.
void configurarComoALista(TNFeW& w);
// The XML of the catalogue's document at that position, written by `escrever`.
QString escritoDoCatalogo(int indiceCatalogo);

} // namespace pellurix::dfe::nfe::teste
