#pragma once

// What the issuing branch's recent NF-e were issued for.
namespace pellurix::nfe {

// Among the branch's last 10 authorised NF-e, those issued for consumption (or with no purpose recorded).
int Ultimas_NFe_Para_Consumo(int filial);

} // namespace pellurix::nfe
